#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/transitions.h"
#include "platform/dispatcher.h"
#include "tests/support/game_fixture.h"

namespace talvek::testing {
namespace {

using platform::GameEvent;
using platform::Key;

// On the battle screen of level 1, a few ticks into the battle.
class PauseTest : public GameTest {
 protected:
  PauseTest()
      : dispatcher_({&G().Form1, &G().Form2, &G().Form3, &G().Form4, &G().Form5, &G().Form6}) {
    G().Form1.Button1Click();
    G().Form2.Image1Click();
    RunFor(5);
  }

  // The platform's event for the play screen on top, as P, the Pause key or a lost focus
  // makes it.
  void Send(GameEvent::Kind kind) {
    ASSERT_NE(host_.TopScreen(), nullptr);
    GameEvent e;
    e.kind = kind;
    e.form = static_cast<std::uint8_t>(dispatcher_.IndexOf(*host_.TopScreen()));
    dispatcher_.Deliver(e);
  }

  // Wall time passing in steps of 30 ms: the clock moves and every running timer fires, as
  // the message loop runs them.
  void RunFor(int steps) {
    for (int i = 0; i < steps; ++i) {
      host_.timeOfDay += 30;
      for (platform::Form* f : dispatcher_.Forms())
        if (f->Timer1.Enabled() && f->Timer1.OnTimer) Tick(*f);
    }
  }

  platform::Dispatcher dispatcher_;
};

TEST_F(PauseTest, APausedBattleStandsStillAndResumesWhereItWas) {
  host_.sounds.clear();
  Send(GameEvent::Kind::Pause);
  EXPECT_TRUE(G().Form4.Paused());
  EXPECT_FALSE(G().Form4.Timer1.Enabled());
  EXPECT_EQ(host_.sounds, std::vector<std::string>{"PauseSound(true)"});

  // Keys held and a click on the guns' icon change nothing while paused.
  const battle::GameState before = S();
  const std::size_t framesBefore = host_.presented.size();
  host_.keysDown = {Key::Left, Key::Up, Key::F1, Key::F2, Key::F4, Key::F5};
  host_.cursor = {130, G().Form4.ClientHeight() - 90};
  G().Form4.Image1Click();
  RunFor(100);
  EXPECT_EQ(S(), before);
  EXPECT_EQ(host_.presented.size(), framesBefore) << "a paused battle painted a frame";
  // The sound holds where it is: no channel is touched until the battle resumes.
  EXPECT_EQ(host_.sounds, std::vector<std::string>{"PauseSound(true)"});
  EXPECT_FALSE(G().Form1.Visible()) << "the watchdog brought the title over a paused battle";

  host_.keysDown.clear();
  Send(GameEvent::Kind::Pause);
  EXPECT_FALSE(G().Form4.Paused());
  EXPECT_TRUE(G().Form4.Timer1.Enabled());
  RunFor(1);
  EXPECT_NE(S().TickPhase, before.TickPhase);
  // Play continues the battle music from its position; nothing rewound or stopped it.
  EXPECT_EQ(host_.sounds, (std::vector<std::string>{"PauseSound(true)", "PauseSound(false)",
                                                    "MediaPlayer9.Play"}));
}

// Which of the intro, battle, defeat and level-complete timers run.
using Running = std::array<bool, 4>;

struct PauseCase {
  std::string name;
  std::function<void(app::Application&)> arrange;  // from the running battle
  std::vector<GameEvent::Kind> events;
  bool paused;
  Running running;
  std::vector<std::string> sounds;  // of the events
};

void PrintTo(const PauseCase& c, std::ostream* os) {
  *os << c.name;
}

class WhatPausesTest : public PauseTest, public ::testing::WithParamInterface<PauseCase> {};

// Only a running battle pauses, and a lost focus never resumes one. Time passes after the
// events, so a screen that should run on is seen running.
TEST_P(WhatPausesTest, OnlyARunningBattlePauses) {
  const PauseCase& c = GetParam();
  if (c.arrange) c.arrange(G());
  host_.sounds.clear();
  for (GameEvent::Kind kind : c.events) Send(kind);
  const std::vector<std::string> sounds = host_.sounds;
  const std::size_t frames = host_.presented.size();
  RunFor(10);
  EXPECT_EQ(G().Form4.Paused(), c.paused);
  EXPECT_EQ((Running{G().Form2.Timer1.Enabled(), G().Form4.Timer1.Enabled(),
                     G().Form5.Timer1.Enabled(), G().Form6.Timer1.Enabled()}),
            c.running);
  EXPECT_EQ(sounds, c.sounds);
  EXPECT_EQ(host_.presented.size() > frames, !c.paused) << "frames painted after the events";
}

void ToIntro(app::Application& g) {
  app::LeaveForTitle(g);
  g.Form1.Timer1Timer();
  g.Form1.Button1Click();
}

using Kind = GameEvent::Kind;
constexpr Running kBattleRuns{false, true, false, false};
constexpr Running kNothingRuns{false, false, false, false};

const PauseCase kPauseCases[] = {
    {"PKeyPauses", {}, {Kind::Pause}, true, kNothingRuns, {"PauseSound(true)"}},
    {"PKeyAgainResumes",
     {},
     {Kind::Pause, Kind::Pause},
     false,
     kBattleRuns,
     {"PauseSound(true)", "PauseSound(false)"}},
    {"FocusLossPauses", {}, {Kind::FocusLost}, true, kNothingRuns, {"PauseSound(true)"}},
    {"FocusLossLeavesAPausedBattlePaused",
     {},
     {Kind::Pause, Kind::FocusLost},
     true,
     kNothingRuns,
     {"PauseSound(true)"}},
    {"PKeyResumesAfterFocusLoss",
     {},
     {Kind::FocusLost, Kind::Pause},
     false,
     kBattleRuns,
     {"PauseSound(true)", "PauseSound(false)"}},
    {"IntroHasNoPause",
     ToIntro,
     {Kind::Pause, Kind::FocusLost},
     false,
     {true, false, false, false},
     {}},
    {"LevelCompleteHasNoPause",
     app::ShowLevelComplete,
     {Kind::Pause, Kind::FocusLost},
     false,
     {false, false, false, true},
     {}},
    {"DefeatHasNoPause",
     app::ShowDefeat,
     {Kind::Pause, Kind::FocusLost},
     false,
     {false, false, true, false},
     {}},
};

INSTANTIATE_TEST_SUITE_P(Events, WhatPausesTest, ::testing::ValuesIn(kPauseCases),
                         [](const ::testing::TestParamInfo<PauseCase>& info) {
                           return info.param.name;
                         });

// The bounding box of the pure white pixels of some rows.
struct Ink {
  int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
  bool Empty() const { return right < 0; }
  int Height() const { return bottom - top + 1; }
  int Centre() const { return (left + right) / 2; }
};

// The paused frame: the last battle picture at half brightness under its head-up display,
// "Paused" in large white letters above the middle and the keys in smaller ones below, both
// centred. A battle that has not painted since it came up has no picture of its own on the
// surface: black under the texts.
TEST_F(PauseTest, ThePausedFrameDimsTheLastBattlePictureUnderTheTexts) {
  for (const bool battlePainted : {true, false}) {
    SCOPED_TRACE(battlePainted ? "after battle ticks" : "before the first battle tick");
    if (!battlePainted) {
      G().Form4.CloseRequest();
      Tick(G().Form1);
      G().Form1.Button1Click();
      RunFor(3);  // the intro paints
      G().Form2.Image1Click();
    }
    const render::FrameSurface& surface = G().FrameSurface;
    const int w = G().Form4.ClientWidth();
    const int h = G().Form4.ClientHeight();
    std::vector<render::Pixel> last;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) last.push_back(surface.PixelAt(x, y) & 0xffffff);

    Send(GameEvent::Kind::Pause);
    ASSERT_FALSE(host_.presented.empty());
    EXPECT_EQ(host_.presented.back(), &G().Form4);
    Ink upper, lower;
    int otherwise = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const render::Pixel got = surface.PixelAt(x, y) & 0xffffff;
        // The head-up display is drawn again as bright as in play: the lower display and the
        // score's corner may show either picture; around the texts of the display their
        // outlines and edges meet the dimmed backdrop (their contrast is the next test's).
        const bool hud = y >= h - 170 || (x >= w - 205 && y < 65);
        const bool texts = x >= w - 310 && ((y >= h - 170 && y < h - 120) || y >= h - 56);
        if (battlePainted && texts) continue;
        const render::Pixel before = last[static_cast<std::size_t>(y) * w + x];
        const render::Pixel dimmed = battlePainted ? (before >> 1) & 0x7f7f7f : 0;
        const render::Pixel background = hud && got == before ? before : dimmed;
        if (got == 0xffffff && !hud) {
          Ink& ink = y < h / 2 ? upper : lower;
          ink = {std::min(ink.left, x), std::max(ink.right, x), std::min(ink.top, y),
                 std::max(ink.bottom, y)};
        } else if (got != background && (std::abs(x - w / 2) > 300 || std::abs(y - h / 2) > 100)) {
          ++otherwise;  // neither the dimmed picture nor the texts' edges
        }
      }
    }
    EXPECT_EQ(otherwise, 0);
    ASSERT_FALSE(upper.Empty());
    ASSERT_FALSE(lower.Empty());
    EXPECT_NEAR(upper.Centre(), w / 2, 4);
    EXPECT_NEAR(lower.Centre(), w / 2, 4);
    EXPECT_GT(upper.Height(), 30);
    EXPECT_LT(lower.Height(), upper.Height() / 2);
    EXPECT_GT(lower.right - lower.left, upper.right - upper.left) << "the keys' line is longer";
    Send(GameEvent::Kind::Pause);
  }
}

// The contrast of a text's colour against what lies around its letters, by the relative
// luminance of the sRGB colours: (lighter + 0.05) / (darker + 0.05).
double Luminance(render::Pixel p) {
  const auto channel = [](unsigned v) {
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel((p >> 16) & 0xff) + 0.7152 * channel((p >> 8) & 0xff) +
         0.0722 * channel(p & 0xff);
}

// In the box: the text's pixels are those of its colour; behind them, the pixels of the box
// two or more pixels away from any of them, taken as their mean luminance.
double TextContrast(const render::FrameSurface& s, int x1, int y1, int x2, int y2,
                    render::Pixel ink) {
  const auto isInk = [&](int x, int y) { return (s.PixelAt(x, y) & 0xffffff) == ink; };
  double behind = 0;
  int count = 0, inked = 0;
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x) {
      if (isInk(x, y)) ++inked;
      bool near = false;
      for (int dy = -2; dy <= 2 && !near; ++dy)
        for (int dx = -2; dx <= 2 && !near; ++dx) near = isInk(x + dx, y + dy);
      if (near) continue;
      behind += Luminance(s.PixelAt(x, y) & 0xffffff);
      ++count;
    }
  if (inked == 0 || count == 0) return 0;
  const double a = Luminance(ink), b = behind / count;
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TEST_F(PauseTest, ThePausedBattleLeavesTheHeadUpDisplayReadable) {
  S().FrigatesLeft = 0;  // the boss fight: its numbers and caption show too
  RunFor(2);
  const render::FrameSurface& s = G().FrameSurface;
  const int w = G().Form4.ClientWidth();
  const int h = G().Form4.ClientHeight();
  // Teal on black reaches 4.4:1 at most: the player's numbers owe the rest to their own
  // outline, and the pause only must not take any of it away.
  struct Text {
    const char* name;
    int x1, y1, x2, y2;
    render::Colour ink;
    double least;
  };
  const std::vector<Text> texts = {
      {"the player's numbers", w - 300, h - 55, w - 20, h - 30, render::colour::Teal, 4.0},
      {"the boss's numbers", w - 300, h - 140, w - 20, h - 121, render::colour::Fuchsia, 4.5},
      {"the score", w - 200, 10, w, 60, render::colour::White, 4.5},
  };
  std::vector<double> playing;
  for (const Text& t : texts)
    playing.push_back(TextContrast(s, t.x1, t.y1, t.x2, t.y2, render::ToPixel(t.ink) & 0xffffff));
  Send(GameEvent::Kind::Pause);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const Text& t = texts[i];
    const double paused =
        TextContrast(s, t.x1, t.y1, t.x2, t.y2, render::ToPixel(t.ink) & 0xffffff);
    EXPECT_GE(paused, t.least) << t.name;
    EXPECT_GE(paused, playing[i] - 0.01) << t.name << ": no less readable than in play";
  }
}

TEST_F(PauseTest, TheCardListsTheButtonsOnlyWhileAControllerIsConnected) {
  G().controlsCard = {{"guns: F1", "a"}, {"pause: P, Pause", "start"}};
  const int w = G().Form4.ClientWidth();
  const int h = G().Form4.ClientHeight();
  // The card's white ink, left and right of the middle, below the plate.
  const auto cardInk = [&] {
    std::array<int, 2> ink{};
    for (int y = h / 2 + 60; y < h - 170; ++y)
      for (int x = 0; x < w; ++x)
        if ((G().FrameSurface.PixelAt(x, y) & 0xffffff) == 0xffffff) ++ink[x < w / 2 ? 0 : 1];
    return ink;
  };
  const auto pausedWith = [&](int controllers) {
    GameEvent e = GameEvent::Make(GameEvent::Kind::Controllers, 0, 0, 0, controllers);
    dispatcher_.Deliver(e);
    Send(GameEvent::Kind::Pause);
    const auto ink = cardInk();
    Send(GameEvent::Kind::Pause);
    RunFor(1);
    return ink;
  };
  const auto without = pausedWith(0);
  const auto with = pausedWith(1);
  const auto unplugged = pausedWith(0);
  EXPECT_GT(without[0], 0);  // the keys show either way
  EXPECT_GT(with[0], without[0]) << "the buttons beside the keys";
  EXPECT_EQ(unplugged, without);
}

}  // namespace
}  // namespace talvek::testing
