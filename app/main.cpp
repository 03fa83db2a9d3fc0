// Talvek: a small arcade space shooter. Start-up reads the command line and the settings,
// finds the data folder, creates the six windows, Form1 first, then hands them to the message
// loop, which shows the title window.

#include <cstdio>
#include <exception>
#include <future>
#include <iostream>
#include <memory>
#include <string>
#include <utility>

#include "app/game.h"
#include "app/options.h"
#include "app/volume.h"
#include "assets/pictures.h"
#include "platform/data_dir.h"
#include "platform/sdl_host.h"
#include "platform/settings_store.h"
#include "render/text.h"
#include "sound/channels.h"

namespace {

// The face and the pictures, which need no window: made while the window system starts.
struct Resources {
  talvek::render::Typeface typeface{talvek::render::kGameFontFamilies};
  talvek::assets::PictureStore pictures;
};

void Warn(const std::string& line) {
  std::fprintf(stderr, "talvek: %s\n", line.c_str());
}

// talvek --settings: where the settings live and those in force, as the file would hold them.
int PrintSettings(const talvek::platform::SettingsStore& settings) {
  if (const auto& file = settings.File())
    std::printf("# %s%s\n", file->Path().c_str(),
                settings.FilePresent() ? "" : " (no such file yet: these are the defaults)");
  std::fputs(talvek::platform::FormatSettings(settings.InForce()).c_str(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace talvek;
  const app::ParsedOptions parsed = app::ParseOptions(argc, argv, std::cout, std::cerr);
  if (parsed.exitStatus) return *parsed.exitStatus;
  std::optional<platform::SettingsFile> file;
  if (const auto path = platform::SettingsPath()) file.emplace(*path);
  platform::SettingsStore settings(std::move(file), Warn);
  if (parsed.options.printSettings) return PrintSettings(settings);

  platform::SdlHostOptions hostOptions;
  hostOptions.windowed = parsed.options.windowed;
  hostOptions.stats = parsed.options.stats;
  hostOptions.formNames = {"title", "intro", "sprite store", "battle", "defeat", "level complete"};
  auto loading = std::async(std::launch::async, [] { return std::make_unique<Resources>(); });
  try {
    platform::SdlHost host(std::move(hostOptions));
    host.UseSettings(settings.InForce());
    try {
      platform::EnterDataDir(sound::kChannelFiles[0]);
      const std::unique_ptr<Resources> resources = loading.get();
      app::Game game(host, resources->typeface, resources->pictures);
      app::ApplySoundSettings(game, settings.InForce().sound);
      const auto remember = [&](std::int64_t nowMs) {
        settings.Update(app::CurrentSoundSettings(game), host.CurrentWindowMode(), nowMs);
      };
      host.OnIdle = [&](std::int64_t nowMs) {
        remember(nowMs);
        settings.FlushIfQuiet(nowMs);
      };
      host.Run({&game.Form1, &game.Form2, &game.Form3, &game.Form4, &game.Form5, &game.Form6},
               resources->typeface);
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
