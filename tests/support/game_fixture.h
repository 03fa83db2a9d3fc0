#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "app/application.h"
#include "render/random.h"
#include "tests/support/fake_host.h"

namespace talvek::testing {

// The first seed whose draws satisfy `fits`: a test takes a chosen random branch by seeding
// the game's generator with it and replays the same draws on a copy to know the outcome.
template <typename Fits>
std::uint32_t SeedWhere(Fits fits) {
  for (std::uint32_t seed = 1;; ++seed) {
    render::RandomGenerator g;
    g.Seed(seed);
    if (fits(g)) return seed;
  }
}

// Which of Form1, Form2, Form4, Form5, Form6 (the title and the play screens) are shown, or
// whose timers run, in that order.
using ScreenFlags = std::array<bool, 5>;
inline ScreenFlags Shown(const app::Application& g) {
  return {g.Form1.Visible(), g.Form2.Visible(), g.Form4.Visible(), g.Form5.Visible(),
          g.Form6.Visible()};
}
inline ScreenFlags Running(const app::Application& g) {
  return {g.Form1.Timer1.Enabled(), g.Form2.Timer1.Enabled(), g.Form4.Timer1.Enabled(),
          g.Form5.Timer1.Enabled(), g.Form6.Timer1.Enabled()};
}

// Pixel positions, for comparing a frame's text with the same text drawn alone.
using Points = std::vector<std::pair<int, int>>;
// Whether the frame's pixel is white.
bool IsWhite(const render::FrameSurface& s, int x, int y);
// The points as offsets from the top left of the smallest box around them.
Points FromTopLeft(Points points);
// The white pixels of the text, at the size in points, as the frame surface writes it alone
// on black, from the top left of the smallest box around them.
Points WhiteOfText(render::Typeface& typeface, std::string_view text, int size);

// A whole game on a fake host, as the message loop leaves it at start-up: the title window
// shown, its watchdog running.
class GameTest : public ::testing::Test {
 public:
  // The face and the pictures are loaded once for every test of a program.
  static render::Typeface& SharedTypeface();
  static assets::PictureStore& SharedPictures();

 protected:
  GameTest();

  app::Application& G() { return *application_; }
  battle::GameState& S() { return application_->state; }

  // Runs a form's timer handler, as the loop does when it is due.
  static void Tick(platform::Form& form) { form.Timer1.OnTimer(); }

  FakeHost host_;
  std::unique_ptr<app::Application> application_;
};

}  // namespace talvek::testing
