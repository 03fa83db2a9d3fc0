#include "platform/key_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/game_fixture.h"

namespace talvek::testing {
namespace {

using platform::Key;
using platform::KeyState;

// A script of what happens to one key: "p" press, "r" release, "D" a tick that reads the key
// down, "U" a tick that reads it up, "t" a tick that does not read it.
struct Script {
  const char* name;
  const char* steps;
};

TEST(KeyStateTest, HeldKeysReadDownAndATapReadsDownInTheNextTickOnly) {
  const std::vector<Script> scripts = {
      {"held over ticks", "p D D r U"},
      {"tapped between two ticks", "p r D U U"},
      {"tapped twice between two ticks: seen once", "p r p r D U"},
      {"held through a tick, then released: no tap", "p D r U"},
      {"released and tapped again after a tick", "p D r p r D U"},
      {"a tap that its tick does not read is gone", "p r t U"},
      {"pressed again after a tap, still held", "p r p D D"},
  };
  for (const Script& script : scripts) {
    KeyState keys;
    std::istringstream steps(script.steps);
    std::string step;
    int tick = 0;
    while (steps >> step) {
      if (step == "p" || step == "r") {
        keys.Set(Key::F1, step == "p");
        continue;
      }
      if (step != "t") {
        EXPECT_EQ(keys.Down(Key::F1), step == "D") << script.name << ", tick " << tick;
      }
      EXPECT_FALSE(keys.Down(Key::F2)) << script.name;
      keys.ScreenTickEnded();
      ++tick;
    }
  }
}

// A game on the battle screen whose keys come from a KeyState, fed as the platform feeds it:
// presses and releases between ticks, and the end of every tick.
class KeyedBattle {
 public:
  KeyedBattle(render::Typeface& typeface, assets::PictureStore& pictures)
      : application(host, typeface, pictures) {
    host.keyState = &keys;
    host.Attach({&application.Form1, &application.Form2, &application.Form3, &application.Form4,
                 &application.Form5, &application.Form6});
    application.Form1.Show();
    application.Form1.Button1Click();
    application.Form2.Image1Click();
  }
  void Tap(Key key) {
    keys.Set(key, true);
    keys.Set(key, false);
  }
  void TickBattle(int times = 1) {
    for (int i = 0; i < times; ++i) {
      application.Form4.Timer1.OnTimer();
      keys.ScreenTickEnded();
    }
  }
  render::Point Ship() const { return {application.state.PlayerX, application.state.PlayerY}; }

  FakeHost host;
  KeyState keys;
  app::Application application;
};

class TapTest : public GameTest {
 protected:
  std::unique_ptr<KeyedBattle> Battle() {
    return std::make_unique<KeyedBattle>(SharedTypeface(), SharedPictures());
  }
};

TEST_F(TapTest, ATapShorterThanATickMovesTheShipAsOneTickHeld) {
  // The same start, three ways: nothing pressed, Left held for exactly one tick, Left tapped
  // between two ticks. The tap must count as the one tick held, and once only.
  const auto run = [&](const std::function<void(KeyedBattle&)>& input) {
    const auto battle = Battle();
    battle->TickBattle();
    input(*battle);
    battle->TickBattle(4);
    return battle->Ship();
  };
  const render::Point still = run([](KeyedBattle&) {});
  const render::Point held = run([](KeyedBattle& b) {
    b.keys.Set(Key::Left, true);
    b.TickBattle();
    b.keys.Set(Key::Left, false);
  });
  const render::Point tapped = run([](KeyedBattle& b) {
    b.Tap(Key::Left);
    b.TickBattle();
  });
  EXPECT_LT(held.x, still.x);
  EXPECT_LT(held.y, still.y);
  EXPECT_EQ(tapped.x, held.x);
  EXPECT_EQ(tapped.y, held.y);
}

TEST_F(TapTest, AMusicKeyTapDuringItsDelayIsNotSeenThenOrLater) {
  const auto battle = Battle();
  battle->TickBattle();
  battle->application.state.MusicKeyDelay = 3;
  battle->Tap(Key::F4);
  battle->TickBattle(30);
  // A switch would have restarted the delay; two would have hidden each other.
  EXPECT_EQ(battle->application.state.MusicSwitch, 1);
  EXPECT_EQ(battle->application.state.MusicKeyDelay, 0);

  battle->Tap(Key::F4);  // with the delay run out, a tap switches the music once
  battle->TickBattle(30);
  EXPECT_EQ(battle->application.state.MusicSwitch, -1);
  EXPECT_EQ(battle->application.state.MusicKeyDelay, 0);
}

}  // namespace
}  // namespace talvek::testing
