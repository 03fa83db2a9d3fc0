#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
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

// The bounding box of some pixels.
struct Extent {
  int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
  bool Empty() const { return right < 0; }
  int Height() const { return bottom - top + 1; }
  int Centre() const { return (left + right) / 2; }
  void Add(int x, int y) {
    left = std::min(left, x), right = std::max(right, x);
    top = std::min(top, y), bottom = std::max(bottom, y);
  }
  bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

render::Pixel At(const render::FrameSurface& s, int x, int y) {
  return s.PixelAt(x, y) & 0xffffff;
}

// The plate under "Paused": the extent of its teal edge, which runs across the middle columns
// (where no teal of the head-up display lies) and down both sides.
Extent PlateOf(const render::FrameSurface& s, int w, int h) {
  const render::Pixel teal = render::ToPixel(render::colour::Teal);
  Extent plate;
  for (int y = 0; y < h; ++y)
    for (int x = w / 2 - 40; x < w / 2 + 40; ++x)
      if (At(s, x, y) == teal) plate.Add(x, y);
  if (plate.Empty()) return plate;
  const int middle = (plate.top + plate.bottom) / 2;
  for (int x = 0; x < w; ++x)
    if (At(s, x, middle) == teal) plate.Add(x, middle);
  return plate;
}

// The paused frame: the last battle picture at half brightness under its head-up display,
// and on a plate in the middle "Paused" in large white letters above the rest. A battle that
// has not painted since it came up has no picture of its own on the surface: black under the
// plate.
TEST_F(PauseTest, ThePausedFrameDimsTheLastBattlePictureUnderThePlate) {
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
      for (int x = 0; x < w; ++x) last.push_back(At(surface, x, y));

    Send(GameEvent::Kind::Pause);
    ASSERT_FALSE(host_.presented.empty());
    EXPECT_EQ(host_.presented.back(), &G().Form4);
    const Extent plate = PlateOf(surface, w, h);
    ASSERT_FALSE(plate.Empty());
    EXPECT_NEAR(plate.Centre(), w / 2, 1);
    Extent paused;
    int otherwise = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const render::Pixel got = At(surface, x, y);
        if (plate.Contains(x, y)) {
          if (got == 0xffffff && y < plate.top + 100) paused.Add(x, y);
          continue;
        }
        // The head-up display is drawn again as bright as in play: the small logo, the lower
        // display and the score's corner may show either picture; around the texts of the
        // display their outlines and edges meet the dimmed backdrop (their contrast is the
        // next test's).
        const bool hud = y >= h - 170 || (x >= w - 205 && y < 65) || (x < 240 && y < 130);
        const bool texts = x >= w - 310 && ((y >= h - 170 && y < h - 120) || y >= h - 56);
        if (battlePainted && texts) continue;
        const render::Pixel before = last[static_cast<std::size_t>(y) * w + x];
        const render::Pixel dimmed = battlePainted ? (before >> 1) & 0x7f7f7f : 0;
        const render::Pixel background = hud && got == before ? before : dimmed;
        if (got != background && !hud) ++otherwise;  // neither the dimmed picture nor the plate
      }
    }
    EXPECT_EQ(otherwise, 0);
    ASSERT_FALSE(paused.Empty());
    EXPECT_NEAR(paused.Centre(), w / 2, 4);
    EXPECT_GT(paused.Height(), 30);
    EXPECT_LT(paused.bottom, h / 2) << "\"Paused\" stands above the middle";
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

// The pixels of a text in a colour, as the frame surface draws it alone on black, from the top
// left of the smallest box around them.
Points InkOfText(render::Typeface& typeface, std::string_view text, int size,
                 render::Colour colour) {
  constexpr int kWidth = 900, kHeight = 100;
  render::FrameSurface s(typeface, kWidth, kHeight);
  s.Begin(kWidth, kHeight);
  s.FillRect(0, 0, kWidth, kHeight, render::colour::Black);
  s.Brush.Style(render::BrushStyle::Clear);
  s.Font.Size(size);
  s.Font.Color(colour);
  s.TextOut(10, 10, text);
  Points ink;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (At(s, x, y) == render::ToPixel(colour)) ink.emplace_back(x, y);
  return FromTopLeft(ink);
}

// Where the text stands, in its colour, within the extent of the frame: the top left of the
// smallest box around its pixels, first from the top.
std::optional<std::pair<int, int>> Find(const render::FrameSurface& s, const Extent& within,
                                        const Points& text, render::Colour colour) {
  const render::Pixel ink = render::ToPixel(colour);
  for (int y = within.top; y <= within.bottom; ++y)
    for (int x = within.left; x <= within.right; ++x) {
      bool all = true;
      for (const auto& [dx, dy] : text)
        if (!within.Contains(x + dx, y + dy) || At(s, x + dx, y + dy) != ink) {
          all = false;
          break;
        }
      if (all) return std::make_pair(x, y);
    }
  return std::nullopt;
}
bool Shows(const render::FrameSurface& s, const Extent& within, const Points& text,
           render::Colour colour) {
  return Find(s, within, text, colour).has_value();
}

int WidthOf(const Points& text) {
  int width = 0;
  for (const auto& [x, y] : text) width = std::max(width, x + 1);
  return width;
}

// After a controller's input the plate names its buttons, after a key the keys: the line under
// "Paused" and the card's names.
TEST_F(PauseTest, ThePlateNamesTheButtonsAfterAControllersInputAndTheKeysAfterAKeys) {
  render::Typeface& face = SharedTypeface();
  struct Words {
    Points resume, steer, leave;
  };
  const Words keys{InkOfText(face, "P to resume, Escape for the title", 14, render::colour::White),
                   InkOfText(face, "Left arrow", 12, render::colour::Silver),
                   InkOfText(face, "Escape", 12, render::colour::Silver)};
  const Words buttons{
      InkOfText(face, "Start to resume, Back and Start for the title", 14, render::colour::White),
      InkOfText(face, "D-pad left", 12, render::colour::Silver),
      InkOfText(face, "Back and Start, Guide", 12, render::colour::Silver)};
  dispatcher_.Deliver(GameEvent::Make(GameEvent::Kind::Controllers, 0, 0, 0, 1));
  for (const int device : {1, 0, 1}) {
    dispatcher_.Deliver(GameEvent::Make(GameEvent::Kind::InputDevice, 0, 0, 0, device));
    Send(GameEvent::Kind::Pause);
    const render::FrameSurface& s = G().FrameSurface;
    const Extent plate = PlateOf(s, G().Form4.ClientWidth(), G().Form4.ClientHeight());
    const Words& shown = device ? buttons : keys;
    const Words& not_shown = device ? keys : buttons;
    EXPECT_TRUE(Shows(s, plate, shown.resume, render::colour::White)) << device;
    EXPECT_TRUE(Shows(s, plate, shown.steer, render::colour::Silver)) << device;
    EXPECT_TRUE(Shows(s, plate, shown.leave, render::colour::Silver)) << device;
    EXPECT_FALSE(Shows(s, plate, not_shown.resume, render::colour::White)) << device;
    EXPECT_FALSE(Shows(s, plate, not_shown.steer, render::colour::Silver)) << device;
    Send(GameEvent::Kind::Pause);
    RunFor(1);
  }
  // A controller unplugged takes its words with it.
  dispatcher_.Deliver(GameEvent::Make(GameEvent::Kind::Controllers, 0, 0, 0, 0));
  Send(GameEvent::Kind::Pause);
  const Extent plate = PlateOf(G().FrameSurface, G().Form4.ClientWidth(), G().Form4.ClientHeight());
  EXPECT_TRUE(Shows(G().FrameSurface, plate, keys.resume, render::colour::White));
}

// The plate comes no nearer than a few pixels to any part of the head-up display, in a window
// of w x h.
void ExpectClearOfTheHud(const Extent& plate, int w, int h) {
  // The display's parts, as [left, right] x [top, bottom] in pixels of this window.
  struct Part {
    const char* name;
    Extent at;
  };
  const Part parts[] = {
      {"small logo", {10, 10 + 227, 50, 50 + 76}},
      {"score", {w - 200, w - 1, 10, 65}},
      {"boss caption and numbers", {w - 300, w - 1, h - 165, h - 121}},
      {"module icons", {100, 364, h - 120, h - 56}},
      {"status icons and the player's numbers", {w - 300, w - 1, h - 120, h - 1}},
      {"capacitor gauge", {w / 2 - 100, w / 2 + 100, h - 100, h - 1}},
  };
  constexpr int kClear = 8;
  for (const Part& part : parts) {
    const bool apart = plate.right + kClear < part.at.left || part.at.right + kClear < plate.left ||
                       plate.bottom + kClear < part.at.top || part.at.bottom + kClear < plate.top;
    EXPECT_TRUE(apart) << "the plate comes within " << kClear << " pixels of the " << part.name;
  }
}

// At 1366 x 768, in the boss fight: the plate lies within the playfield, clear of every part of
// the head-up display; the card's four groups stand in two columns, each action's name left of
// its keys; and the small logo is drawn as it is in play.
TEST_F(PauseTest, TheCardStaysClearOfTheHeadUpDisplayAt768Rows) {
  constexpr int w = 1366, h = 768;
  G().Form4.SetClientSize(w, h);
  S().FrigatesLeft = 0;
  S().Level = 5;  // the longest caption
  RunFor(2);
  Send(GameEvent::Kind::Pause);
  const render::FrameSurface& s = G().FrameSurface;
  const Extent plate = PlateOf(s, w, h);
  ASSERT_FALSE(plate.Empty());
  EXPECT_GT(plate.top, 126);
  ExpectClearOfTheHud(plate, w, h);
  // The groups in two columns: Flight and Modules left, Sound and Game right, each action's
  // name in white with its keys in silver right of it, on the same line.
  render::Typeface& face = SharedTypeface();
  struct Line {
    const char* label;
    const char* names;
  };
  const Line left[] = {{"Steer left", "Left arrow"}, {"Cycle the armour repairer", "F2"}};
  const Line right[] = {{"Effects quieter", "Minus, Keypad minus"},
                        {"Move on", "Return, Space, Keypad Enter"}};
  int leftColumnEnd = 0, rightColumnStart = w;
  for (const auto& [lines, isLeft] : {std::pair{&left, true}, std::pair{&right, false}}) {
    for (const Line& line : *lines) {
      const Points label = InkOfText(face, line.label, 12, render::colour::White);
      const Points names = InkOfText(face, line.names, 12, render::colour::Silver);
      const auto labelAt = Find(s, plate, label, render::colour::White);
      const auto namesAt = Find(s, plate, names, render::colour::Silver);
      ASSERT_TRUE(labelAt && namesAt) << line.label;
      EXPECT_LT(labelAt->first + WidthOf(label), namesAt->first) << line.label;
      EXPECT_NEAR(labelAt->second, namesAt->second, 4) << line.label << ": on one line";
      if (isLeft) leftColumnEnd = std::max(leftColumnEnd, namesAt->first + WidthOf(names));
      if (!isLeft) rightColumnStart = std::min(rightColumnStart, labelAt->first);
    }
  }
  EXPECT_LT(leftColumnEnd + 20, rightColumnStart) << "the columns stand apart";
  for (const char* title : {"Flight", "Modules", "Sound", "Game"})
    EXPECT_TRUE(
        Shows(s, plate, InkOfText(face, title, 12, render::colour::Teal), render::colour::Teal))
        << title;
  // The small logo as in play: every pixel of its picture, unchanged.
  const render::Picture& logo = G().pictures.Get("Form3.Image17");
  int changed = 0;
  for (int y = 0; y < logo.Height(); ++y)
    for (int x = 0; x < logo.Width(); ++x) {
      const render::Pixel p = logo.At(x, y) & 0xffffff;
      if (p != (logo.KeyPixel() & 0xffffff) && At(s, 10 + x, 50 + y) != p) ++changed;
    }
  EXPECT_EQ(changed, 0) << "pixels of the small logo dimmed or covered";
}

// A window too short for the card keeps the display in view: the plate holds "Paused" and the
// line to go on, without the card, clear of the display.
TEST_F(PauseTest, AWindowTooShortForTheCardShowsThePlateWithoutIt) {
  constexpr int w = 900, h = 500;
  G().Form4.SetClientSize(w, h);
  S().FrigatesLeft = 0;
  RunFor(2);
  Send(GameEvent::Kind::Pause);
  const render::FrameSurface& s = G().FrameSurface;
  const Extent plate = PlateOf(s, w, h);
  ASSERT_FALSE(plate.Empty());
  ExpectClearOfTheHud(plate, w, h);
  render::Typeface& face = SharedTypeface();
  const Points resume =
      InkOfText(face, "P to resume, Escape for the title", 14, render::colour::White);
  EXPECT_TRUE(Shows(s, plate, resume, render::colour::White));
  const Points label = InkOfText(face, "Steer left", 12, render::colour::White);
  EXPECT_FALSE(Shows(s, plate, label, render::colour::White)) << "the card is drawn";
}

}  // namespace
}  // namespace talvek::testing
