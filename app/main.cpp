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
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/application.h"
#include "app/best_runs.h"
#include "app/data_dir.h"
#include "app/options.h"
#include "app/score_report.h"
#include "app/volume.h"
#include "assets/pictures.h"
#include "battle/scenery.h"
#include "headless/headless_host.h"
#include "platform/journal/crash_journal.h"
#include "platform/journal/frame_hash.h"
#include "platform/journal/journal_file.h"
#include "platform/journal/journal_writer.h"
#include "platform/journal/recording_host.h"
#include "platform/journal/replay.h"
#include "platform/os/folders.h"
#include "platform/os/paths.h"
#include "platform/os/process.h"
#include "platform/settings/settings_store.h"
#include "render/text.h"
#include "sdl/sdl_host.h"
#include "sound/channels.h"

namespace {

using namespace talvek;
namespace journal = platform::journal;

// A journal that cannot be played, or a replay that went another way, ends with this.
constexpr int kReplayFailed = 2;

// The face and the pictures, which need no window: made while the window system starts. The
// battle's backdrop is held only from the Start click on.
struct Resources {
  render::Typeface typeface{render::GameFace(os::ExecutableFolder())};
  assets::PictureStore pictures{battle::kBackdrop};
};

void Warn(const std::string& line) {
  std::fprintf(stderr, "talvek: %s\n", line.c_str());
}

// talvek --settings: where the settings live and those in force, as the file would hold them.
int PrintSettings(const platform::SettingsStore& settings) {
  if (const auto& file = settings.File())
    std::printf("# %s%s\n", os::Utf8(file->Path()).c_str(),
                settings.FilePresent() ? "" : " (no such file yet: these are the defaults)");
  // Every setting, the unset music switch too, at the value it has in play.
  platform::Settings inForce = settings.InForce();
  inForce.sound.battleMusic = inForce.sound.battleMusic.value_or(true);
  std::fputs(platform::FormatSettings(inForce).c_str(), stdout);
  return 0;
}

std::vector<platform::Form*> FormsOf(app::Application& application) {
  return {&application.Form1, &application.Form2, &application.Form3,
          &application.Form4, &application.Form5, &application.Form6};
}

sdl::SdlHostOptions HostOptions(const app::Options& options) {
  sdl::SdlHostOptions host;
  host.windowed = options.windowed;
  host.stats = options.stats;
  host.verbose = options.verbose;
  host.formNames = {"title", "intro", "sprite store", "battle", "defeat", "level complete"};
  return host;
}

// What the screens tell of the controls (the hint, the pause screen's line and card) names the
// player's own keys and buttons. A journal does not hold them: a replay shows the player's own.
void ShowBindings(app::Application& application, const platform::Bindings& bindings) {
  application.controls = game::WordsFor(bindings);
}

// What a run ended with.
struct Ending {
  int status = 0;
  bool stopped = false;  // a replay stopped before its end
};

// The host a run drives: the windows with their devices, or (a headless replay) none. Only
// play without a journal runs on the devices, and keeps the settings as they change; such a
// play always has them, as only a replay can be headless.
struct Driven {
  platform::DrivenHost& host;
  sdl::SdlHost* devices = nullptr;  // the windows' host; nullptr when headless
};

// The one run of the game, over the host chain: the journal played back when one is given,
// then the recording of this run's own journal, then the driven host. A replay leaves the
// settings file as it is; the player's own keys and window mode count for the play that
// follows a journal saved before its run ended, which is journalled like any other.
Ending Run(const app::Options& options, platform::SettingsStore& settings,
           journal::JournalWriter& writer, journal::CrashJournal& crash, Driven driven,
           std::future<std::unique_ptr<Resources>>& loading, const journal::Journal* replayed) {
  app::EnterDataDir(sound::kChannelFiles[0]);
  std::optional<journal::ReplayHost> replay;
  if (replayed)
    replay.emplace(driven.host, *replayed, journal::ReplayOptions{options.fast, !options.headless});
  journal::RecordingHost host(replay ? static_cast<platform::Host&>(*replay) : driven.host, writer);
  host.SaveOnFailure(crash);
  const std::unique_ptr<Resources> resources = loading.get();
  app::Application application(host, resources->typeface, resources->pictures);
  app::ApplySoundSettings(application,
                          replayed ? replayed->header.sound : settings.InForce().sound);
  ShowBindings(application, settings.InForce().bindings);
  const auto remember = [&](std::int64_t nowMs) {
    settings.Update(app::CurrentSoundSettings(application), driven.devices->CurrentWindowMode(),
                    nowMs);
  };
  // Only play on the devices keeps its runs among the best; a replay's were kept when played.
  std::optional<app::BestRuns> best;
  if (!replayed) {
    best.emplace(writer, Warn);
    driven.host.OnRunEnded = [&best](const platform::RunSummary& run) { return best->Keep(run); };
  }
  std::string recordFailure;
  driven.host.OnIdle = [&](std::int64_t nowMs) {
    if (!replayed) {
      remember(nowMs);
      settings.FlushIfQuiet(nowMs);
      best->SaveJournals();
    }
    // A recording asked for and lost ends the run rather than let it play on unrecorded.
    if (options.record.empty() || !recordFailure.empty()) return;
    recordFailure = writer.RecordFailure();
    if (!recordFailure.empty()) driven.host.Terminate();
  };
  host.Forms(FormsOf(application));
  driven.host.OnEvent = [&host](const platform::GameEvent& event) { host.Record(event); };
  Ending ending;
  if (replay) {
    ending.stopped = !replay->Run(FormsOf(application), resources->typeface);
  } else {
    driven.devices->Run(FormsOf(application), resources->typeface);
  }
  host.Finish();
  if (!replayed) {
    remember(0);
    settings.Flush();
    // A run still going on is left; its game's journal is whole now.
    if (const auto left = application.runs.Leave(application.state)) best->Keep(*left);
    best->SaveJournals();
  }
  if (recordFailure.empty()) recordFailure = writer.RecordFailure();
  if (!recordFailure.empty()) Warn(recordFailure);
  ending.status = recordFailure.empty() ? 0 : 1;
  return ending;
}

// A run in the windows, or headless for a replay: its journal kept from the start, fatal
// signals caught, and its failures told as the run's host can (a headless one has no box). A
// replay plays with the sound settings the recorded run started with, not the player's.
int Start(const app::Options& options, platform::SettingsStore& settings,
          const journal::Journal* replayed) {
  const platform::SoundSettings startSound =
      replayed ? replayed->header.sound : settings.InForce().sound;
  auto loading = std::async(std::launch::async, [] { return std::make_unique<Resources>(); });
  Ending ending;
  try {
    journal::JournalWriter writer({app::GameVersion(), journal::ThisBuildId(), startSound});
    journal::CrashJournal crash(writer);
    crash.CatchFatalSignals();
    std::optional<headless::HeadlessHost> headless;
    std::optional<sdl::SdlHost> live;
    if (options.headless) {
      headless.emplace();
    } else {
      live.emplace(HostOptions(options));
      live->UseSettings(settings.InForce());
    }
    const Driven driven = live ? Driven{*live, &*live} : Driven{*headless};
    journal::FrameHashPrinter printer(stdout);
    if (options.frameHashes)
      driven.host.OnFrameShown = [&printer](const platform::Form& screen,
                                            const render::FrameSurface& frame) {
        printer.Presented(screen.Caption().c_str(), frame);
      };
    try {
      if (!options.record.empty()) writer.RecordTo(options.record);
      ending = Run(options, settings, writer, crash, driven, loading, replayed);
    } catch (const journal::ReplayError& e) {
      Warn(e.what());
      return kReplayFailed;
    } catch (const std::exception& e) {
      if (live) {
        sdl::SdlHost::ShowStartupError(e.what());
      } else {
        Warn(e.what());
      }
      return 1;
    }
  } catch (const std::exception& e) {
    Warn(e.what());
    return 1;
  }
  // A request to end (SIGTERM) ended the message loop: the run has saved what it keeps, and
  // the process now ends as the request asked, for the status it gives.
  os::EndAsRequested();
  if (ending.stopped) Warn("the replay was stopped before its end");
  return ending.status;
}

// A journal that cannot be read ends the replay before anything starts.
int Replay(const app::Options& options, platform::SettingsStore& settings) {
  journal::Journal recorded;
  try {
    recorded = journal::ReadJournal(options.replay, app::GameVersion());
  } catch (const std::exception& e) {
    Warn(e.what());
    return kReplayFailed;
  }
  return Start(options, settings, &recorded);
}

// The settings are read with fatal signals caught, as the run is later: a file that crashes
// the reading leaves a message and a journal (of a run with no events yet), not a silent end.
// The run's own journal starts once the settings give it its sound.
platform::SettingsStore ReadSettings() {
  journal::JournalWriter writer({app::GameVersion(), journal::ThisBuildId(), {}},
                                journal::JournalWriter::Frames::Timed, 64u << 10);
  journal::CrashJournal crash(writer);
  crash.CatchFatalSignals();
  std::optional<platform::SettingsFile> file;
  if (const auto path = platform::SettingsPath()) file.emplace(*path);
  return platform::SettingsStore(std::move(file), Warn);
}

}  // namespace

int main(int argc, char** argv) {
  os::SetUpProcess();
  const std::vector<std::string> words = os::CommandLine(argc, argv);
  std::vector<const char*> arguments;
  for (const std::string& word : words) arguments.push_back(word.c_str());
  const app::ParsedOptions parsed =
      app::ParseOptions(static_cast<int>(arguments.size()), arguments.data(), std::cout, std::cerr);
  if (parsed.exitStatus) return *parsed.exitStatus;
  platform::SettingsStore settings = ReadSettings();
  if (!parsed.options.replay.empty()) return Replay(parsed.options, settings);
  if (parsed.options.printSettings) return PrintSettings(settings);
  if (parsed.options.printScores)
    return app::PrintScores(parsed.options.verifyScores, stdout, stderr);
  return Start(parsed.options, settings, nullptr);
}
