// The line that tells how to go on, read back from the frames of the screens that wait for a
// click: it is there when the intro's credits have stopped and two seconds into a result
// screen, and not a tick before.

#include "game/hint.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "app/transitions.h"
#include "render/colour.h"
#include "tests/support/game_fixture.h"

namespace talvek::testing {
namespace {

class HintTest : public GameTest {
 protected:
  // Whether the hint's white pixels stand anywhere in the bottom rows of the last frame.
  bool HintShows(const Points& hint, const platform::Form& form) {
    const render::FrameSurface& s = G().FrameSurface;
    const int w = form.ClientWidth(), h = form.ClientHeight();
    for (int y = h - 60; y < h; ++y)
      for (int x = 0; x < w - 400; ++x) {
        bool all = true;
        for (const auto& [dx, dy] : hint)
          if (y + dy >= h || !IsWhite(s, x + dx, y + dy)) {
            all = false;
            break;
          }
        if (all) return true;
      }
    return false;
  }
};

TEST_F(HintTest, TheHintShowsOnceTheScreenHasWaitedAndNotBefore) {
  struct Case {
    const char* name;
    std::function<void(app::Application&)> arrange;
    std::function<platform::Form&(app::Application&)> screen;
    std::function<bool(app::Application&, int)> due;  // after that many of the screen's ticks
  };
  // A battle that ends in its tick, as a battle does.
  const auto toBattle = [](app::Application& g) {
    g.Form1.Button1Click();
    g.Form2.Image1Click();
    Tick(g.Form4);
  };
  const int resultTicks = game::MoveOnHint::kResultDelayMs / G().Form5.Timer1.Interval();
  const std::vector<Case> cases = {
      {"intro", [](app::Application& g) { g.Form1.Button1Click(); },
       [](app::Application& g) -> platform::Form& { return g.Form2; },
       [](app::Application& g, int) { return g.state.CreditsTop <= -300; }},
      {"defeat", [&](app::Application& g) { toBattle(g), app::ShowDefeat(g); },
       [](app::Application& g) -> platform::Form& { return g.Form5; },
       [&](app::Application&, int ticks) { return ticks > resultTicks; }},
      {"level complete", [&](app::Application& g) { toBattle(g), app::ShowLevelComplete(g); },
       [](app::Application& g) -> platform::Form& { return g.Form6; },
       [&](app::Application&, int ticks) { return ticks > resultTicks; }},
  };
  const Points hint = WhiteOfText(SharedTypeface(), "Click or press Return to go on", 12);
  for (const Case& c : cases) {
    c.arrange(G());
    platform::Form& screen = c.screen(G());
    for (int ticks = 1;; ++ticks) {
      ASSERT_LT(ticks, 2000) << c.name;
      Tick(screen);
      if (c.due(G(), ticks)) break;
      ASSERT_FALSE(HintShows(hint, screen)) << c.name << ", tick " << ticks;
    }
    EXPECT_TRUE(HintShows(hint, screen)) << c.name;
    Tick(screen);
    EXPECT_TRUE(HintShows(hint, screen)) << c.name << ", and on";
    app::LeaveForTitle(G());
  }
}

TEST(HintTextTest, TheHintNamesTheFirstKeyThatMovesOnOrTheClickAlone) {
  EXPECT_EQ(game::MoveOnHintText("Space"), "Click or press Space to go on");
  EXPECT_EQ(game::MoveOnHintText(std::nullopt), "Click to go on");
}

}  // namespace
}  // namespace talvek::testing
