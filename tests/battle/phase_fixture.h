#pragma once

#include "game/frame_cycle.h"
#include "render/colour.h"
#include "tests/support/game_fixture.h"

namespace talvek::testing {

// A battle phase run on its own: the game is on the battle screen and the tick's frame has
// begun, a white surface over the window with the generator seeded from the time of day.
class PhaseTest : public GameTest {
 protected:
  PhaseTest() {
    G().Form1.Button1Click();
    G().Form2.Image1Click();
    game::BeginFrame(G(), G().Form4);
  }

  int W() { return G().Form4.ClientWidth(); }
  int H() { return G().Form4.ClientHeight(); }
  render::Pixel At(int x, int y) { return G().FrameSurface.PixelAt(x, y); }
  const render::Picture& Picture(const char* name) { return G().pictures.Get(name); }
};

}  // namespace talvek::testing
