/*
 * Checks field by field what the start, retry and next-level resets write. WornState fills the
 * game state with telling values, a reset runs on it, and a copy of that state with the case's
 * changes applied by hand must come out equal, so a field written by mistake fails just as a
 * missed one does. Random fields are checked for their range and then copied into the expectation.
 * Smaller tests pin the level figures, the shield's floor and the repeatability of the random
 * draws.
 */
#include "app/resets.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/texts.h"
#include "tests/support/game_fixture.h"

namespace talvek::testing {
namespace {

using battle::GameState;

// A state far from every value a reset writes, so that a field a reset should keep and one it
// should set can both be told apart.
GameState WornState() {
  GameState s;
  s.Level = 3;
  s.FrigatesLeft = 4;
  s.Score = 777;
  s.ShotsFired = 40;
  s.ShotsHit = 30;
  s.KillClock = 99;
  s.RepairerUsedEarly = 1;
  s.Achievements.fill(2);
  s.PlayerX = 333;
  s.PlayerY = 444;
  s.PlayerVelX = 3;
  s.PlayerVelY = -4;
  // Below 100, so that the next-level reset has to raise it. Armour and structure differ from a
  // new game's 250 and 50, which shows whether a reset refilled them.
  s.PlayerShield = 40;
  s.PlayerArmour = 100;
  s.PlayerStructure = 30;
  s.CapacitorLoad = 60;
  s.GunCycle = 5;
  s.RepairerCycle = 6;
  s.AfterburnerCycle = 7;
  s.MusicSwitch = -1;
  s.TickPhase = 7;
  s.BlinkPhase = 1;
  s.MissileAX = 10;
  s.MissileAY = 20;
  s.BossX = 900;
  s.BossY = 180;
  s.BossStepX = -1;
  s.BossStepY = -1;
  s.BossShield = 12;
  s.BossShieldMax = 13;
  s.BossArmour = 14;
  s.BossStructure = 15;
  s.WarpFlash = 1;
  s.BeamTimer = 5;
  s.WebTimer = 6;
  s.FrigateX = 22;
  s.FrigateY = 23;
  s.BoostRing = 520;
  s.BoltTimer.fill(4);
  s.DroneActive.fill(1);
  s.DroneX.fill(50);
  s.BombX.fill(3);
  s.BombY.fill(3);
  s.BombFuse.fill(3);
  s.BombBlastX.fill(3);
  s.BombBlastY.fill(3);
  s.BombBlastFrame.fill(3);
  s.BackdropX = 5000;
  // The negative values here and in the can timers, streaks and exhaust speeds lie outside the
  // ranges checked later, so a skipped draw cannot pass for a random value.
  s.DustX.fill(-5);
  s.DustY.fill(-5);
  s.AsteroidX = 100;
  s.BlueCanTimer = -7;
  s.RedCanTimer = -8;
  s.IntroPanX = 77;
  s.IntroPanPhase = 1;
  s.IntroCountdown = -10;
  s.CreditsTop = -300;
  s.CreditLines.fill("x");
  s.StreakX.fill(-9);
  s.StreakSpeed.fill(-9);
  s.ExhaustX.fill(50);
  s.ExhaustY.fill(50);
  s.ExhaustSpeed.fill(-1);
  s.ExhaustAge.fill(50);
  return s;
}

struct ResetCase {
  std::string name;
  int levelBefore;  // the next-level reset runs with Level already raised
  std::function<void(app::Application&)> reset;
  std::function<void(GameState&)> expect;  // applies the reset's list to the worn state
  // When false, the dust and the can timers must keep their worn values, because the test then
  // does not copy them into the expectation.
  bool scattersDust;
  std::vector<std::string> sounds;
};

void ExpectCommon(GameState& e) {
  e.PlayerX = 100;
  e.PlayerY = 600;
  e.BossStepX = 1;
  e.BossStepY = 1;
  e.BossX = 700;
  e.BossY = 150;
  e.BackdropX = 1;
  e.DroneActive.fill(0);
  for (auto* slots :
       {&e.BombX, &e.BombY, &e.BombFuse, &e.BombBlastX, &e.BombBlastY, &e.BombBlastFrame})
    slots->fill(0);
  e.ExhaustX.fill(219);
  e.ExhaustY.fill(114);
  e.ExhaustAge.fill(0);
}

// Levels count from 1 and rows from 0: level 3 reads row 2. The figures come from the game's own
// table, so this checks only that the right row is copied; LevelTableAndFrigateCountsPerLevel
// spells out the numbers for levels 2 to 5.
void ExpectBoss(GameState& e, int level) {
  const app::LevelRow& row = app::kLevelTable[level - 1];
  e.BossShieldMax = row.BossShieldMax;
  e.BossShield = row.BossShield;
  e.BossArmour = row.BossArmour;
  e.BossStructure = row.BossStructure;
}

// FrigatesLeft is left to the callers, since a retry gives 20 and the wrap after level 5 gives 12.
void ExpectNewGame(GameState& e) {
  e.Level = 1;
  e.ShotsHit = 0;
  e.ShotsFired = 0;
  e.Score = 0;
  e.PlayerShield = 100;
  e.PlayerArmour = 250;
  e.PlayerStructure = 50;
  e.CapacitorLoad = 0;
  ExpectBoss(e, 1);
}

class ResetTest : public GameTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(ResetTest, SetsExactlyItsListAndKeepsEverythingElse) {
  const ResetCase& c = GetParam();
  G().Form2.Show();  // every reset runs with the intro shown, at its full-screen size
  G().Form2.Hide();
  // Set after the form calls, so that nothing they change in the state reaches the comparison.
  S() = WornState();
  S().Level = c.levelBefore;
  // Copied once the level is in place and before the reset runs: whatever c.expect does not touch
  // must come out as it went in.
  GameState expected = S();
  host_.sounds.clear();
  c.reset(G());
  c.expect(expected);

  // The random parts: in range, then taken over so the rest compares exactly.
  const GameState& s = S();
  for (std::size_t i = 0; i < s.StreakX.size(); ++i) {
    EXPECT_GE(s.StreakX[i], 0);
    EXPECT_LT(s.StreakX[i], G().Form2.ClientWidth());
    EXPECT_GE(s.StreakSpeed[i], 1);
    EXPECT_LE(s.StreakSpeed[i], 10);
  }
  for (int speed : s.ExhaustSpeed) {
    EXPECT_GE(speed, 10);
    EXPECT_LE(speed, 29);
  }
  expected.StreakX = s.StreakX;
  expected.StreakSpeed = s.StreakSpeed;
  expected.ExhaustSpeed = s.ExhaustSpeed;
  if (c.scattersDust) {
    for (std::size_t i = 0; i < s.DustX.size(); ++i) {
      EXPECT_GE(s.DustX[i], 0);
      EXPECT_LT(s.DustX[i], 2400);
      EXPECT_GE(s.DustY[i], 101);
      EXPECT_LT(s.DustY[i], G().Form4.ClientWidth() - 101);
    }
    for (int timer : {s.BlueCanTimer, s.RedCanTimer}) {
      EXPECT_GE(timer, 1);
      EXPECT_LE(timer, 2000);
    }
    expected.DustX = s.DustX;
    expected.DustY = s.DustY;
    expected.BlueCanTimer = s.BlueCanTimer;
    expected.RedCanTimer = s.RedCanTimer;
  }
  // A failure here reports only that the states differ, not which field does.
  EXPECT_TRUE(s == expected);
  EXPECT_EQ(host_.sounds, c.sounds);
}

INSTANTIATE_TEST_SUITE_P(
    Resets, ResetTest,
    ::testing::Values(ResetCase{"Start",
                                3,
                                app::StartReset,
                                [](GameState& e) {
                                  // Level, score and shield are not on this list, so they must
                                  // stay as worn: 3, 777 and 40.
                                  ExpectCommon(e);
                                  // Any entry after the first twelve must still hold the worn 2,
                                  // whereas a retry clears them all.
                                  for (int i = 0; i < 12; ++i) e.Achievements[i] = 0;
                                  for (std::size_t i = 0; i < e.CreditLines.size(); ++i)
                                    e.CreditLines[i] = app::kCreditLines[i];
                                  e.CreditsTop = 1080;
                                },
                                true,
                                {}},
                      ResetCase{"Retry",
                                3,
                                app::RetryReset,
                                [](GameState& e) {
                                  // BoostRing is not listed, so a retry must leave it at 520; the
                                  // next-level reset sets it to 0.
                                  ExpectCommon(e);
                                  ExpectNewGame(e);
                                  e.CreditsTop = 0;
                                  e.FrigatesLeft = 20;
                                  e.Achievements.fill(0);
                                  e.RepairerUsedEarly = 0;
                                  e.KillClock = 0;
                                },
                                false,
                                {"MediaPlayer1.Rewind", "MediaPlayer1.Play"}},
                      ResetCase{"NextLevel3",
                                3,
                                app::NextLevelReset,
                                [](GameState& e) {
                                  ExpectCommon(e);
                                  ExpectBoss(e, 3);
                                  e.CreditsTop = 0;
                                  e.PlayerShield = 100;  // raised, since it was below
                                  e.CapacitorLoad = 0;
                                  // 10 plus twice the level: 16 for level 3, and 12 in the next
                                  // case, where level 6 has wrapped to 1.
                                  e.FrigatesLeft = 16;
                                  e.BoostRing = 0;
                                },
                                false,
                                {}},
                      ResetCase{"NextLevelWrapsAfterFive",
                                6,
                                app::NextLevelReset,
                                [](GameState& e) {
                                  // Unlike a retry, the wrap keeps the achievements, KillClock and
                                  // RepairerUsedEarly as worn.
                                  ExpectCommon(e);
                                  ExpectNewGame(e);
                                  e.CreditsTop = 0;
                                  e.FrigatesLeft = 12;
                                  e.BoostRing = 0;
                                },
                                false,
                                {"MediaPlayer1.Rewind", "MediaPlayer1.Play"}}),
    [](const ::testing::TestParamInfo<ResetCase>& info) { return info.param.name; });

using ResetFacts = GameTest;

TEST_F(ResetFacts, LevelTableAndFrigateCountsPerLevel) {
  struct Row {
    int level, shieldMax, shield, armour, structure, frigates;
  };
  for (const Row& row : {Row{2, 200, 200, 200, 50, 14}, Row{3, 500, 500, 250, 100, 16},
                         Row{4, 300, 300, 800, 100, 18}, Row{5, 700, 700, 700, 100, 20}}) {
    // The reset does not raise the level itself, so the test sets it. One application serves all
    // rows, each reset running over what the last one left.
    S().Level = row.level;
    app::NextLevelReset(G());
    EXPECT_EQ(S().BossShieldMax, row.shieldMax) << row.level;
    EXPECT_EQ(S().BossShield, row.shield) << row.level;
    EXPECT_EQ(S().BossArmour, row.armour) << row.level;
    EXPECT_EQ(S().BossStructure, row.structure) << row.level;
    EXPECT_EQ(S().FrigatesLeft, row.frigates) << row.level;
  }
}

// The shield already stands at the value a lower one is raised to and must not move; armour and
// structure must not be refilled either.
TEST_F(ResetFacts, NextLevelKeepsAFullShieldAboveTheFloor) {
  S().Level = 2;
  S().PlayerShield = 100;
  S().PlayerArmour = 100;
  S().PlayerStructure = 30;
  app::NextLevelReset(G());
  EXPECT_EQ(S().PlayerShield, 100);
  EXPECT_EQ(S().PlayerArmour, 100);
  EXPECT_EQ(S().PlayerStructure, 30);
}

TEST_F(ResetFacts, FirstStartDrawsTheSameValuesInEveryRun) {
  app::StartReset(G());
  GameState first = S();
  FakeHost otherHost;
  app::Application other(otherHost, SharedTypeface(), SharedPictures());
  otherHost.Attach(
      {&other.Form1, &other.Form2, &other.Form3, &other.Form4, &other.Form5, &other.Form6});
  // This application has its own host and state. Equal values mean that its random draws start
  // afresh and do not carry on from those of the first.
  app::StartReset(other);
  EXPECT_EQ(other.state.DustX, first.DustX);
  EXPECT_EQ(other.state.BlueCanTimer, first.BlueCanTimer);
}

}  // namespace
}  // namespace talvek::testing
