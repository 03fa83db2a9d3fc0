/*
 * Sets up game state by hand, runs a few timer ticks and checks the counters, pixels and presented
 * frames that result. The battle tests start from a fixture that has already clicked through to
 * the battle screen, while the frame cycle tests use the plain game fixture and drive the shared
 * frame steps directly. Both work on one game object per test, so a loop over cases has to reset
 * whatever the previous case left behind.
 */
#include <gtest/gtest.h>

#include "battle/phases.h"
#include "game/frame_cycle.h"
#include "render/colour.h"
#include "tests/support/game_fixture.h"

namespace talvek::testing {
namespace {

class BattleTickTest : public GameTest {
 protected:
  BattleTickTest() {
    G().Form1.Button1Click();
    G().Form2.Image1Click();  // on the battle screen, its timer running
  }
  void TickBattle(int times = 1) {
    for (int i = 0; i < times; ++i) Tick(G().Form4);
  }
  render::Pixel At(int x, int y) { return G().FrameSurface.PixelAt(x, y); }
};

// The phase runs from 0 to 20 and then wraps, 21 values in all. The first five ticks contain one
// slow event, and 21 more bring the phase back to 5 with exactly one further event.
TEST_F(BattleTickTest, SlowEventsComeOnceEveryTwentyOneTicks) {
  S().TickPhase = 0;
  S().CapacitorLoad = 50;
  S().BossShield = 100;
  S().BossShieldMax = 200;
  S().FrigatesLeft = 3;  // the boss shield regenerates during the approach wave too
  TickBattle(5);
  EXPECT_EQ(S().TickPhase, 5);
  EXPECT_EQ(S().CapacitorLoad, 49);
  EXPECT_EQ(S().BossShield, 101);
  TickBattle(21);
  EXPECT_EQ(S().TickPhase, 5);
  EXPECT_EQ(S().CapacitorLoad, 48);
  EXPECT_EQ(S().BossShield, 102);
  TickBattle(15);
  EXPECT_EQ(S().TickPhase, 20);
  TickBattle();
  EXPECT_EQ(S().TickPhase, 0);
}

// Phase 4 puts the slow event on the very next tick, so the load at 0 and the shield at its
// maximum are both really put to the test. The second tick shows that the afterburner count rests
// at 0 while the blink phase flips back to 1.
TEST_F(BattleTickTest, CountersStopAtTheirFloorAndCap) {
  S().TickPhase = 4;
  S().CapacitorLoad = 0;
  S().BossShield = 200;
  S().BossShieldMax = 200;
  S().AfterburnerCycle = 1;
  S().BlinkPhase = 1;
  TickBattle();
  EXPECT_EQ(S().CapacitorLoad, 0);
  EXPECT_EQ(S().BossShield, 200);
  EXPECT_EQ(S().AfterburnerCycle, 0);
  EXPECT_EQ(S().BlinkPhase, 0);
  TickBattle();
  EXPECT_EQ(S().AfterburnerCycle, 0);
  EXPECT_EQ(S().BlinkPhase, 1);
}

TEST_F(BattleTickTest, KillClockCountsOnlyTheSecondBossFight) {
  struct Case {
    int level, frigatesLeft, expected;
  };
  for (const Case& c : {Case{2, 0, 1}, Case{2, 1, 0}, Case{1, 0, 0}, Case{3, 0, 0}}) {
    // Cleared for each case, or the 1 counted by the first would still be there in the next.
    S().KillClock = 0;
    S().Level = c.level;
    S().FrigatesLeft = c.frigatesLeft;
    TickBattle();
    EXPECT_EQ(S().KillClock, c.expected) << "level " << c.level << ", frigates " << c.frigatesLeft;
  }
}

TEST_F(BattleTickTest, EarlyRepairerFlagOnlyOnTheFirstTwoLevels) {
  struct Case {
    int level, repairerCycle, expected;
  };
  for (const Case& c : {Case{1, 5, 1}, Case{2, 1, 1}, Case{3, 5, 0}, Case{2, 0, 0}}) {
    S().RepairerUsedEarly = 0;
    S().Level = c.level;
    S().RepairerCycle = c.repairerCycle;
    TickBattle();
    EXPECT_EQ(S().RepairerUsedEarly, c.expected) << "level " << c.level;
  }
}

// The clearing lines lie under everything else the tick draws, so they are tested on their own.
TEST_F(BattleTickTest, PlayfieldIsClearedBlackBetweenRows99AndHeightMinus99) {
  game::BeginFrame(G(), G().Form4);
  battle::ClearPlayfield(G());
  const int h = G().Form4.ClientHeight();
  const int w = G().Form4.ClientWidth();
  const render::Pixel black = render::ToPixel(render::colour::Black);
  EXPECT_NE(At(w / 2, 98), black);
  EXPECT_EQ(At(0, 99), black);
  EXPECT_EQ(At(w - 1, h - 99), black);
  EXPECT_NE(At(w / 2, h - 98), black);
}

TEST_F(BattleTickTest, ALowWindowGetsNoClearingLines) {
  // At 197 rows the band would run from row 99 to row 197 - 99 = 98, which is empty; 198 rows
  // would be the first height with a line to clear.
  G().Form4.SetClientSize(800, 197);
  game::BeginFrame(G(), G().Form4);
  battle::ClearPlayfield(G());
  for (int y = 0; y < 197; ++y) ASSERT_NE(At(400, y), render::ToPixel(render::colour::Black)) << y;
}

TEST_F(BattleTickTest, EveryTickPresentsItsFrameToTheBattleWindow) {
  host_.presented.clear();
  TickBattle(3);
  EXPECT_EQ(host_.presented, (std::vector<const platform::Form*>(3, &G().Form4)));
}

using FrameCycleTest = GameTest;

TEST_F(FrameCycleTest, AFailureInTheGuardedPartIsReportedAndTheTickGoesOn) {
  EXPECT_NO_THROW(game::Guarded(G(), [] { throw std::runtime_error("Access violation"); }));
  EXPECT_EQ(host_.errors, std::vector<std::string>{"Access violation"});
}

TEST_F(FrameCycleTest, EachTickReseedsTheGeneratorFromTheTimeOfDay) {
  host_.timeOfDay = 45'296'789;  // 12:34:56.789
  game::BeginFrame(G(), G().Form2);
  const int first = G().random.Random(1000000);
  // An extra draw moves the generator on, so the same number can come again only through a reseed
  // from the unchanged time.
  G().random.Random(5);
  game::BeginFrame(G(), G().Form2);
  EXPECT_EQ(G().random.Random(1000000), first);
}

TEST_F(FrameCycleTest, ResultScreensPaintBlackRowsDownToTheBottomRow) {
  G().Form2.Show();  // lay the play screens out at full size
  Tick(G().Form5);
  const int w = G().Form5.ClientWidth();
  const int h = G().Form5.ClientHeight();
  const render::Pixel black = render::ToPixel(render::colour::Black);
  for (int y : {0, h / 2, h - 1}) EXPECT_EQ(G().FrameSurface.PixelAt(w - 1, y), black) << y;
  EXPECT_EQ(G().Form5.Image1.Width, w);
  EXPECT_EQ(G().Form5.Image1.Height, h);
}

}  // namespace
}  // namespace talvek::testing
