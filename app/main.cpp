// Talvek: a small arcade space shooter. Start-up reads the command line, finds the data
// folder, creates the six windows, Form1 first, then hands them to the message loop, which
// shows the title window.

#include <cstdio>
#include <exception>
#include <iostream>

#include "app/game.h"
#include "app/options.h"
#include "assets/pictures.h"
#include "platform/data_dir.h"
#include "platform/sdl_host.h"
#include "render/text.h"
#include "sound/channels.h"

int main(int argc, char** argv) {
  using namespace talvek;
  const app::ParsedOptions parsed = app::ParseOptions(argc, argv, std::cout, std::cerr);
  if (parsed.exitStatus) return *parsed.exitStatus;
  try {
    platform::SdlHost host;
    try {
      platform::EnterDataDir(sound::kChannelFiles[0]);
      render::Typeface typeface(render::kGameFontFamilies);
      assets::PictureStore pictures;
      app::Game game(host, typeface, pictures);
      host.Run({&game.Form1, &game.Form2, &game.Form3, &game.Form4, &game.Form5, &game.Form6},
               typeface);
    } catch (const std::exception& e) {
      platform::SdlHost::ShowStartupError(e.what());
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "talvek: %s\n", e.what());
    return 1;
  }
  return 0;
}
