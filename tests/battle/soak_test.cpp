#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/support/game_fixture.h"

namespace talvek::testing {
namespace {

// Plays the whole game headless, the way the message loop runs it: every enabled screen
// timer ticks, the keys are a random hand on the cursor keys with the guns held often, and
// every result screen is clicked away. Each boss fights for 600 ticks, then falls to one hit
// blast, so the run passes through all five levels and wraps into a new game, exercising
// every weapon and every transition on the way.
class SoakTest : public GameTest {
 protected:
  void RandomHand(std::mt19937& rng) {
    host_.keysDown.clear();
    using platform::Key;
    for (Key key : {Key::Left, Key::Right, Key::Up, Key::Down})
      if (rng() % 3 == 0) host_.keysDown.insert(key);
    if (rng() % 4 != 0) host_.keysDown.insert(Key::F1);
    if (rng() % 50 == 0) host_.keysDown.insert(Key::F2);
    if (rng() % 50 == 0) host_.keysDown.insert(Key::F3);
  }
};

TEST_F(SoakTest, PlaysThroughAllFiveLevelsIntoANewGame) {
  std::mt19937 rng(20091207);
  G().Form1.Button1Click();
  int levelsWon = 0;
  int defeats = 0;
  bool wrapped = false;
  int bossTicks = 0;
  for (int step = 0; step < 20000 && !wrapped; ++step) {
    host_.timeOfDay = (host_.timeOfDay + 30) % 86'400'000;
    RandomHand(rng);
    // The ship survives, so the run goes on; each wave is two frigates long.
    S().PlayerStructure = 50;
    if (S().FrigatesLeft > 2) S().FrigatesLeft = 2;
    if (G().Form4.Timer1.Enabled() && S().FrigatesLeft == 0 && ++bossTicks == 600) {
      S().BossShield = 0;
      S().BossArmour = 0;
      S().BossStructure = 1;
      S().HitBlastAX = 500;
      S().HitBlastAY = 500;
      S().HitBlastAFrame = 0;
    }
    if (G().Form2.Timer1.Enabled()) {
      Tick(G().Form2);
      if (step % 40 == 0) G().Form2.Image1Click();
    }
    if (G().Form4.Timer1.Enabled()) Tick(G().Form4);
    if (G().Form5.Timer1.Enabled()) {
      Tick(G().Form5);
      ++defeats;
      G().Form5.Image1Click();
    }
    if (G().Form6.Timer1.Enabled()) {
      Tick(G().Form6);
      const int level = S().Level;
      ++levelsWon;
      G().Form6.Image1Click();
      wrapped = level == 5;
      bossTicks = 0;
    }
    if (step % 3 == 0) Tick(G().Form1);

    ASSERT_GE(S().Level, 1);
    ASSERT_LE(S().Level, 5);
    ASSERT_LE(S().PlayerShield, 100);
    ASSERT_GE(S().CapacitorLoad, 0);
    ASSERT_LE(S().CapacitorLoad, 100);
  }
  EXPECT_TRUE(wrapped) << levelsWon << " levels won, " << defeats << " defeats";
  EXPECT_EQ(defeats, 0);
  EXPECT_EQ(levelsWon, 5);
  EXPECT_EQ(S().Level, 1);
  EXPECT_EQ(S().FrigatesLeft, 12);  // a new game after the last level meets 12 frigates
  const auto plays = [&](const std::string& channel) {
    return std::count(host_.sounds.begin(), host_.sounds.end(), channel + ".Play");
  };
  EXPECT_EQ(plays("MediaPlayer11"), 5);  // every boss warped in
  EXPECT_GT(plays("MediaPlayer2"), 0);   // missiles flew
  EXPECT_TRUE(host_.errors.empty()) << host_.errors.front();
}

}  // namespace
}  // namespace talvek::testing
