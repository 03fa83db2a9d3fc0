// Talvek: a small arcade space shooter. Start-up reads the command line and the settings,
// finds the data folder, creates the six windows, Form1 first, then hands them to the message
// loop, which shows the title window. Every run keeps a journal of what the platform handed the
// game: --record writes it to a file, a failure saves it for a bug report, and --replay plays
// one back.

#include <cstdio>
#include <exception>
#include <future>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/data_dir.h"
#include "app/game.h"
#include "app/options.h"
#include "app/volume.h"
#include "assets/pictures.h"
#include "platform/journal/crash_journal.h"
#include "platform/journal/frame_hash.h"
#include "platform/journal/journal_file.h"
#include "platform/journal/journal_writer.h"
#include "platform/journal/recording_host.h"
#include "platform/journal/replay.h"
#include "platform/sdl/sdl_host.h"
#include "platform/settings/settings_store.h"
#include "render/text.h"
#include "sound/channels.h"

namespace {

using namespace talvek;
namespace journal = platform::journal;

// A journal that cannot be played, or a replay that went another way, ends with this.
constexpr int kReplayFailed = 2;

// The face and the pictures, which need no window: made while the window system starts.
struct Resources {
  render::Typeface typeface{render::kGameFontFamilies};
  assets::PictureStore pictures;
};

void Warn(const std::string& line) {
  std::fprintf(stderr, "talvek: %s\n", line.c_str());
}

// talvek --settings: where the settings live and those in force, as the file would hold them.
int PrintSettings(const platform::SettingsStore& settings) {
  if (const auto& file = settings.File())
    std::printf("# %s%s\n", file->Path().c_str(),
                settings.FilePresent() ? "" : " (no such file yet: these are the defaults)");
  std::fputs(platform::FormatSettings(settings.InForce()).c_str(), stdout);
  return 0;
}

std::vector<platform::Form*> FormsOf(app::Game& game) {
  return {&game.Form1, &game.Form2, &game.Form3, &game.Form4, &game.Form5, &game.Form6};
}

platform::SdlHostOptions HostOptions(const app::Options& options) {
  platform::SdlHostOptions host;
  host.windowed = options.windowed;
  host.stats = options.stats;
  host.verbose = options.verbose;
  host.formNames = {"title", "intro", "sprite store", "battle", "defeat", "level complete"};
  return host;
}

int Play(const app::Options& options, platform::SettingsStore& settings) {
  const platform::SoundSettings startSound = settings.InForce().sound;
  platform::SdlHostOptions hostOptions = HostOptions(options);
  auto loading = std::async(std::launch::async, [] { return std::make_unique<Resources>(); });
  try {
    journal::JournalWriter writer({app::GameVersion(), journal::ThisBuildId(), startSound});
    journal::CrashJournal crash(writer);
    crash.CatchFatalSignals();
    platform::SdlHost sdl(std::move(hostOptions));
    sdl.UseSettings(settings.InForce());
    try {
      if (!options.record.empty()) writer.RecordTo(options.record);
      app::EnterDataDir(sound::kChannelFiles[0]);
      journal::RecordingHost host(sdl, writer);
      host.SaveOnFailure(crash);
      journal::FrameHashPrinter printer(stdout);
      if (options.frameHashes) sdl.PrintFrameHashes(&printer);
      const std::unique_ptr<Resources> resources = loading.get();
      app::Game game(host, resources->typeface, resources->pictures);
      app::ApplySoundSettings(game, startSound);
      const auto remember = [&](std::int64_t nowMs) {
        settings.Update(app::CurrentSoundSettings(game), sdl.CurrentWindowMode(), nowMs);
      };
      sdl.OnIdle = [&](std::int64_t nowMs) {
        remember(nowMs);
        settings.FlushIfQuiet(nowMs);
      };
      host.Forms(FormsOf(game));
      sdl.OnEvent = [&host](const platform::GameEvent& event) { host.Record(event); };
      sdl.Run(FormsOf(game), resources->typeface);
      host.Finish();
      remember(0);
      settings.Flush();
    } catch (const std::exception& e) {
      platform::SdlHost::ShowStartupError(e.what());
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "talvek: %s\n", e.what());
    return 1;
  }
  platform::SdlHost::EndAsSignalled();
  return 0;
}

// A replay in the windows, with its sounds, as the player saw and heard it. The player's own
// keys and window mode count for the play that may follow a journal saved before its run
// ended; the settings file is read, never written.
int ReplayShown(const app::Options& options, const platform::SettingsStore& settings,
                journal::Journal recorded) {
  platform::SdlHostOptions hostOptions = HostOptions(options);
  auto loading = std::async(std::launch::async, [] { return std::make_unique<Resources>(); });
  bool stopped = false;
  try {
    platform::SdlHost sdl(std::move(hostOptions));
    sdl.UseSettings(settings.InForce());
    try {
      app::EnterDataDir(sound::kChannelFiles[0]);
      const platform::SoundSettings startSound = recorded.header.sound;
      journal::ReplaySource source(std::move(recorded));
      journal::FrameHashPrinter printer(stdout);
      if (options.frameHashes) sdl.PrintFrameHashes(&printer);
      const std::unique_ptr<Resources> resources = loading.get();
      app::Game game(sdl, resources->typeface, resources->pictures);
      app::ApplySoundSettings(game, startSound);
      stopped = !sdl.Replay(FormsOf(game), resources->typeface, source, options.fast);
    } catch (const journal::ReplayError& e) {
      std::fprintf(stderr, "talvek: %s\n", e.what());
      return kReplayFailed;
    } catch (const std::exception& e) {
      platform::SdlHost::ShowStartupError(e.what());
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "talvek: %s\n", e.what());
    return 1;
  }
  platform::SdlHost::EndAsSignalled();
  if (stopped) std::fprintf(stderr, "talvek: the replay was stopped before its end\n");
  return 0;
}

// A replay plays with the sound settings the recorded run started with, not the player's.
int Replay(const app::Options& options, const platform::SettingsStore& settings) {
  journal::Journal recorded;
  try {
    recorded = journal::ReadJournal(options.replay, app::GameVersion());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "talvek: %s\n", e.what());
    return kReplayFailed;
  }
  if (recorded.header.buildId != journal::ThisBuildId()) {
    std::fprintf(stderr, "talvek: note: the journal was recorded by another build (%s)\n",
                 recorded.header.buildId.c_str());
  }
  if (!options.headless) return ReplayShown(options, settings, std::move(recorded));
  try {
    app::EnterDataDir(sound::kChannelFiles[0]);
    const platform::SoundSettings startSound = recorded.header.sound;
    journal::HeadlessReplayHost host(std::move(recorded), options.frameHashes ? stdout : nullptr,
                                     options.fast);
    render::Typeface typeface(render::kGameFontFamilies);
    assets::PictureStore pictures;
    app::Game game(host, typeface, pictures);
    app::ApplySoundSettings(game, startSound);
    host.Run(FormsOf(game));
  } catch (const journal::ReplayError& e) {
    std::fprintf(stderr, "talvek: %s\n", e.what());
    return kReplayFailed;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "talvek: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const app::ParsedOptions parsed = app::ParseOptions(argc, argv, std::cout, std::cerr);
  if (parsed.exitStatus) return *parsed.exitStatus;
  std::optional<platform::SettingsFile> file;
  if (const auto path = platform::SettingsPath()) file.emplace(*path);
  platform::SettingsStore settings(std::move(file), Warn);
  if (!parsed.options.replay.empty()) return Replay(parsed.options, settings);
  if (parsed.options.printSettings) return PrintSettings(settings);
  return Play(parsed.options, settings);
}
