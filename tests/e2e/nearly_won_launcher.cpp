// A test-only launcher for the end-to-end tests: the real game on the real SDL host, started
// with the first boss nearly destroyed, so that a test reaches the level-complete screen and
// the battle of level 2 in seconds. The boss fight is on from the first battle tick, the
// boss's pools are spent and a hit blast is burning on it: that tick destroys it.

#include <cstdio>
#include <exception>

#include "app/game.h"
#include "assets/pictures.h"
#include "platform/sdl_host.h"
#include "render/text.h"

int main() {
  using namespace talvek;
  try {
    platform::SdlHost host;
    render::Typeface typeface(render::kGameFontFamilies);
    assets::PictureStore pictures;
    app::Game game(host, typeface, pictures);
    battle::GameState& s = game.state;
    s.FrigatesLeft = 0;
    s.BossShield = 0;
    s.BossArmour = 0;
    s.BossStructure = 1;
    s.HitBlastAX = 500;
    s.HitBlastAY = 500;
    host.Run({&game.Form1, &game.Form2, &game.Form3, &game.Form4, &game.Form5, &game.Form6},
             typeface);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "launcher: %s\n", e.what());
    return 1;
  }
  return 0;
}
