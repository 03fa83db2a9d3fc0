// The line that tells how to go on, read back from the frames of the screens that wait for a
// click: it is there five seconds into the intro and two seconds into a result screen, and not
// a tick before; it names the keys, or a controller's buttons while the player uses one; and
// it keeps clear of the intro's second logo and of every designed text.

#include "game/hint.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/transitions.h"
#include "game/controls.h"
#include "intro/intro.h"
#include "platform/dispatcher.h"
#include "render/colour.h"
#include "tests/support/game_fixture.h"

namespace talvek::testing {
namespace {

using platform::GameEvent;

constexpr const char* kKeysHint = "Click or press Return to go on";
constexpr const char* kButtonsHint = "Press A to go on";

class HintTest : public GameTest {
 protected:
  // Whether the text's white pixels stand anywhere in the bottom rows of the last frame.
  bool HintShows(const Points& hint, const platform::Form& form) {
    const render::FrameSurface& s = G().FrameSurface;
    const int w = form.ClientWidth(), h = form.ClientHeight();
    for (int y = h - 70; y < h; ++y)
      for (int x = 0; x < w - 100; ++x) {
        bool all = true;
        for (const auto& [dx, dy] : hint)
          if (y + dy >= h || x + dx >= w || !IsWhite(s, x + dx, y + dy)) {
            all = false;
            break;
          }
        if (all) return true;
      }
    return false;
  }

  // The player's last input, as the platform tells the title window: from a controller (one
  // connected) or from the keyboard.
  void InputFrom(bool controller) {
    platform::Dispatcher dispatcher(
        {&G().Form1, &G().Form2, &G().Form3, &G().Form4, &G().Form5, &G().Form6});
    dispatcher.Deliver(GameEvent::Make(GameEvent::Kind::Controllers, 0, 0, 0, 1));
    dispatcher.Deliver(GameEvent::Make(GameEvent::Kind::InputDevice, 0, 0, 0, controller));
  }
};

// A battle that ends in its tick, as a battle does.
void ToBattle(app::Application& g) {
  g.Form1.Button1Click();
  g.Form2.Image1Click();
  g.Form4.Timer1.OnTimer();
}

struct Screen {
  const char* name;
  std::function<void(app::Application&)> arrange;
  std::function<platform::Form&(app::Application&)> form;
  int delayMs;
};

const std::vector<Screen>& Screens() {
  static const std::vector<Screen> screens = {
      {"intro", [](app::Application& g) { g.Form1.Button1Click(); },
       [](app::Application& g) -> platform::Form& { return g.Form2; },
       game::MoveOnHint::kIntroDelayMs},
      {"intro after a retry",
       [](app::Application& g) {
         ToBattle(g);
         app::ShowDefeat(g);
         g.Form5.Timer1.OnTimer();
         g.Form5.Image1Click();
       },
       [](app::Application& g) -> platform::Form& { return g.Form2; },
       game::MoveOnHint::kIntroDelayMs},
      {"defeat", [](app::Application& g) { ToBattle(g), app::ShowDefeat(g); },
       [](app::Application& g) -> platform::Form& { return g.Form5; },
       game::MoveOnHint::kResultDelayMs},
      {"level complete", [](app::Application& g) { ToBattle(g), app::ShowLevelComplete(g); },
       [](app::Application& g) -> platform::Form& { return g.Form6; },
       game::MoveOnHint::kResultDelayMs},
  };
  return screens;
}

TEST_F(HintTest, TheHintShowsOnceTheScreenHasWaitedAndNotBefore) {
  const Points hint = WhiteOfText(SharedTypeface(), kKeysHint, 12);
  for (const Screen& c : Screens()) {
    c.arrange(G());
    platform::Form& screen = c.form(G());
    const int dueTick = c.delayMs / screen.Timer1.Interval() + 1;  // the first counts 0 ms
    for (int ticks = 1; ticks < dueTick; ++ticks) {
      Tick(screen);
      ASSERT_FALSE(HintShows(hint, screen)) << c.name << ", tick " << ticks;
    }
    Tick(screen);
    EXPECT_TRUE(HintShows(hint, screen)) << c.name;
    Tick(screen);
    EXPECT_TRUE(HintShows(hint, screen)) << c.name << ", and on";
    app::LeaveForTitle(G());
    Tick(G().Form1);
  }
}

// After a controller's press the hint names its button; after a key, the key again.
TEST_F(HintTest, TheHintNamesTheButtonAfterAControllersInputAndTheKeyAfterAKeys) {
  const Points keys = WhiteOfText(SharedTypeface(), kKeysHint, 12);
  const Points buttons = WhiteOfText(SharedTypeface(), kButtonsHint, 12);
  for (const Screen& c : Screens()) {
    c.arrange(G());
    platform::Form& screen = c.form(G());
    for (int ticks = 0; ticks <= c.delayMs / screen.Timer1.Interval(); ++ticks) Tick(screen);
    for (const bool controller : {true, false, true}) {
      InputFrom(controller);
      Tick(screen);
      EXPECT_EQ(HintShows(buttons, screen), controller) << c.name;
      EXPECT_EQ(HintShows(keys, screen), !controller) << c.name;
    }
    InputFrom(false);
    app::LeaveForTitle(G());
    Tick(G().Form1);
  }
}

// The pixels a drawing sets, by row, on a ground of a colour that nothing the game draws has.
struct Ink {
  int width = 0, height = 0;
  std::vector<bool> set;
  std::size_t count = 0;
  bool At(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height &&
           set[static_cast<std::size_t>(y) * width + x];
  }
};

template <typename Draw>
Ink InkOf(app::Application& g, const platform::Form& form, Draw&& draw) {
  constexpr render::Colour kGround = 0x030201;
  render::FrameSurface& s = g.FrameSurface;
  Ink ink{form.ClientWidth(), form.ClientHeight(), {}, 0};
  ink.set.resize(static_cast<std::size_t>(ink.width) * ink.height);
  s.Begin(ink.width, ink.height);
  s.FillRect(0, 0, ink.width, ink.height, kGround);
  draw(s);
  for (int y = 0; y < ink.height; ++y)
    for (int x = 0; x < ink.width; ++x)
      if ((s.PixelAt(x, y) & 0xffffff) != render::ToPixel(kGround)) {
        ink.set[static_cast<std::size_t>(y) * ink.width + x] = true;
        ++ink.count;
      }
  return ink;
}

// A text's box as the frame surface draws it.
struct Box {
  int x1, y1, x2, y2;  // [x1, x2) x [y1, y2)
};
Box TextBox(render::FrameSurface& s, int x, int y, std::string_view text, int points) {
  s.Font.Size(points);
  return {x, y, x + s.TextWidth(text), y + s.TextHeight()};
}

// How many of the hint's pixels lie within `margin` rows and columns of a pixel of `others` or
// of one of the boxes.
int TooNear(const Ink& hint, const Ink* others, const std::vector<Box>& boxes, int margin) {
  int near = 0;
  for (int y = 0; y < hint.height; ++y)
    for (int x = 0; x < hint.width; ++x) {
      if (!hint.At(x, y)) continue;
      bool close = false;
      for (int dy = -margin; dy <= margin && !close && others; ++dy)
        for (int dx = -margin; dx <= margin && !close; ++dx) close = others->At(x + dx, y + dy);
      for (const Box& b : boxes)
        close = close || (x >= b.x1 - margin && x < b.x2 + margin && y >= b.y1 - margin &&
                          y < b.y2 + margin);
      near += close;
    }
  return near;
}

struct Client {
  int width, height;
};
constexpr Client kClients[] = {{1366, 768}, {1920, 1080}, {2560, 1440}, {3840, 2160}};

// No pixel of the hint or of its outline comes within 3 rows or columns of the intro's second
// logo, of its version text or of a credit line where the credits show, at any of the usual
// sizes; and the hint does show in the intro's frame.
TEST_F(HintTest, TheIntrosHintKeepsClearOfTheSecondLogoAndOfEveryText) {
  G().Form1.Button1Click();
  for (const Client c : kClients) {
    G().Form2.SetClientSize(c.width, c.height);
    for (int ticks = 0; ticks <= game::MoveOnHint::kIntroDelayMs / 25; ++ticks) Tick(G().Form2);
    const Points shown = WhiteOfText(SharedTypeface(), kKeysHint, 12);
    ASSERT_TRUE(HintShows(shown, G().Form2)) << c.height << " rows";

    const Ink hint =
        InkOf(G(), G().Form2, [&](render::FrameSurface&) { intro::DrawIntroHint(G(), G().Form2); });
    const Ink logo = InkOf(G(), G().Form2, [&](render::FrameSurface& s) {
      s.Draw(c.width / 2 - 200, c.height - 150, G().pictures.Get("Form3.Image4"));
    });
    render::FrameSurface& s = G().FrameSurface;
    std::vector<Box> texts = {TextBox(s, c.width - 120, 10, "1.5 08/12/09", 12)};
    // Every position of the credits from the start to their end, where they are not under the
    // letterbox bands.
    for (int top = c.height; top >= -300; top -= 2)
      for (int k = 1; k <= 20; ++k) {
        Box b = TextBox(s, c.width - 250, top + 18 * k, S().CreditLines[k - 1], 12);
        b.y1 = std::max(b.y1, 101), b.y2 = std::min(b.y2, c.height - 100);
        if (b.y1 < b.y2) texts.push_back(b);
      }
    ASSERT_GT(hint.count, 1000u);
    ASSERT_GT(logo.count, 10000u);
    EXPECT_EQ(TooNear(hint, &logo, texts, 3), 0) << c.width << " x " << c.height;
  }
}

// In a window too narrow for the room left of the second logo, the hint still shows whole,
// from near the left edge.
TEST_F(HintTest, InANarrowWindowTheIntrosHintStaysInside) {
  G().Form1.Button1Click();
  G().Form2.SetClientSize(640, 480);
  for (int ticks = 0; ticks <= game::MoveOnHint::kIntroDelayMs / 25; ++ticks) Tick(G().Form2);
  EXPECT_TRUE(HintShows(WhiteOfText(SharedTypeface(), kKeysHint, 12), G().Form2));
  const Ink hint =
      InkOf(G(), G().Form2, [&](render::FrameSurface&) { intro::DrawIntroHint(G(), G().Form2); });
  for (int y = 0; y < hint.height; ++y) EXPECT_FALSE(hint.At(0, y)) << y;
}

// On the result screens the hint keeps as clear of their designed texts: the headline, the
// score and every badge's caption, with all fifteen earned.
TEST_F(HintTest, TheResultScreensHintKeepsClearOfTheirTexts) {
  ToBattle(G());
  for (auto& counter : S().Achievements) counter = 1;
  S().Level = 5;
  app::ShowLevelComplete(G());
  for (const Client c : kClients) {
    G().Form6.SetClientSize(c.width, c.height);
    Tick(G().Form6);
    const Ink hint =
        InkOf(G(), G().Form6, [&](render::FrameSurface&) { game::DrawMoveOnHint(G(), G().Form6); });
    render::FrameSurface& s = G().FrameSurface;
    std::vector<Box> texts = {TextBox(s, 10, 10, "Level 5 Complete!", 12),
                              TextBox(s, 10, 45, "Score: 0000000", 18),
                              TextBox(s, 10, 80, "You have defeated all of the enemy ships!", 18)};
    for (int n = 1; n <= 15; ++n)
      texts.push_back(TextBox(s, c.width - 150, 55 * n - 55, "Didnt use the armour repper", 12));
    ASSERT_GT(hint.count, 1000u);
    EXPECT_EQ(TooNear(hint, nullptr, texts, 3), 0) << c.width << " x " << c.height;
  }
}

// The words come from the bindings: the first key and button that move on.
TEST(HintTextTest, TheHintNamesTheFirstKeyAndButtonThatMoveOnOrTheClickAlone) {
  platform::Bindings b = platform::Bindings::Defaults();
  EXPECT_EQ(game::WordsFor(b).moveOn.keys, kKeysHint);
  EXPECT_EQ(game::WordsFor(b).moveOn.buttons, kButtonsHint);
  b.keys[platform::Index(platform::Action::Next)] = {44};    // Space
  b.buttons[platform::Index(platform::Action::Next)] = {6};  // start
  EXPECT_EQ(game::WordsFor(b).moveOn.keys, "Click or press Space to go on");
  EXPECT_EQ(game::WordsFor(b).moveOn.buttons, "Press Start to go on");
  b.keys[platform::Index(platform::Action::Next)].clear();
  b.buttons[platform::Index(platform::Action::Next)].clear();
  EXPECT_EQ(game::WordsFor(b).moveOn.keys, "Click to go on");
  EXPECT_EQ(game::WordsFor(b).moveOn.buttons, "");
}

// The card lists every action once, in its group, with every key and button; the controller's
// way back is the chord of speed and pause, or the leaving button alone where there is none.
TEST(ControlsWordsTest, TheCardListsEveryActionInItsGroupAndTheChordToLeave) {
  platform::Bindings b = platform::Bindings::Defaults();
  const game::ControlsWords words = game::WordsFor(b);
  std::vector<std::string> titles, labels;
  for (const auto& group : words.card.groups) {
    titles.push_back(group.title);
    for (const auto& line : group.lines) labels.push_back(line.label);
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"Flight", "Modules", "Sound", "Game"}));
  EXPECT_EQ(labels.size(), platform::kActionCount);
  const auto names = [&](const game::ControlsWords& w, std::string_view label) {
    for (const auto& group : w.card.groups)
      for (const auto& line : group.lines)
        if (line.label == label) return line.names;
    return game::DeviceWords{"missing", "missing"};
  };
  EXPECT_EQ(names(words, "Effects louder").keys, "Equals, Keypad plus");
  EXPECT_EQ(names(words, "Effects louder").buttons, "");
  EXPECT_EQ(names(words, "Move on").buttons, "A, Start");
  EXPECT_EQ(names(words, "Back to the title").keys, "Escape");
  EXPECT_EQ(names(words, "Back to the title").buttons, "Back and Start, Guide");
  EXPECT_EQ(words.resume.keys, "P to resume, Escape for the title");
  EXPECT_EQ(words.resume.buttons, "Start to resume, Back and Start for the title");

  b.buttons[platform::Index(platform::Action::Speed)].clear();
  b.keys[platform::Index(platform::Action::Leave)].clear();
  const game::ControlsWords without = game::WordsFor(b);
  EXPECT_EQ(names(without, "Back to the title").buttons, "Guide");
  EXPECT_EQ(names(without, "Back to the title").keys, "no key");
  EXPECT_EQ(without.resume.buttons, "Start to resume, Guide for the title");
  EXPECT_EQ(without.resume.keys, "P to resume");
}

}  // namespace
}  // namespace talvek::testing
