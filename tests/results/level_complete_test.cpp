#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/results/result_fixture.h"

namespace talvek::testing {
namespace {

using LevelCompleteTest = ResultScreenTest;

// The inputs of the rules. The defaults earn nothing but the level's own achievement: level 3,
// no score, too few hits, a slow kill, the repairer used early and the ship unharmed.
struct RuleCase {
  std::string name;
  int level = 3;
  int score = 0;
  int shotsHit = 0;
  int shotsFired = 10;
  int killClock = 5000;
  int repairerUsedEarly = 1;
  int shield = 100;
  int armour = 250;
  int structure = 50;
  std::set<int> earned;
};

class AchievementRuleTest : public ResultScreenTest,
                            public ::testing::WithParamInterface<RuleCase> {};

TEST_P(AchievementRuleTest, FirstTickEarnsExactlyTheRulesThatHold) {
  const RuleCase& c = GetParam();
  EnterLevelComplete(c.level);
  S().Achievements = {};
  S().Score = c.score;
  S().ShotsHit = c.shotsHit;
  S().ShotsFired = c.shotsFired;
  S().KillClock = c.killClock;
  S().RepairerUsedEarly = c.repairerUsedEarly;
  S().PlayerShield = c.shield;
  S().PlayerArmour = c.armour;
  S().PlayerStructure = c.structure;
  Tick(G().Form6);

  std::array<battle::Int, 15> expected{};
  for (int n : c.earned) expected[static_cast<std::size_t>(n - 1)] = 1;
  EXPECT_EQ(S().Achievements, expected);
  EXPECT_TRUE(host_.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Thresholds, AchievementRuleTest,
    ::testing::Values(
        RuleCase{.name = "OnlyTheLevel", .earned = {3}},
        RuleCase{.name = "Level4", .level = 4, .earned = {4}},
        RuleCase{.name = "Level5", .level = 5, .earned = {5}},
        // The Sovrak fight won unharmed; one point short on any pool spoils it.
        RuleCase{.name = "PerfectSovrak", .level = 1, .earned = {1, 12}},
        RuleCase{.name = "SovrakShield99", .level = 1, .shield = 99, .earned = {1}},
        RuleCase{.name = "SovrakArmour249", .level = 1, .armour = 249, .earned = {1}},
        RuleCase{.name = "SovrakStructure49", .level = 1, .structure = 49, .earned = {1, 11}},
        RuleCase{.name = "UnharmedElsewhereIsNotPerfect", .level = 2, .earned = {2}},
        // Hull damage from any level.
        RuleCase{.name = "Structure49", .level = 4, .structure = 49, .earned = {4, 11}},
        RuleCase{.name = "StructureNegative", .structure = -5, .earned = {3, 11}},
        // Score thresholds; the 2500-point badge comes at 2000.
        RuleCase{.name = "Score999", .score = 999, .earned = {3}},
        RuleCase{.name = "Score1000", .score = 1000, .earned = {3, 6}},
        RuleCase{.name = "Score1999", .score = 1999, .earned = {3, 6}},
        RuleCase{.name = "Score2000", .score = 2000, .earned = {3, 6, 7}},
        RuleCase{.name = "Score4999", .score = 4999, .earned = {3, 6, 7}},
        RuleCase{.name = "Score5000", .score = 5000, .earned = {3, 6, 7, 8}},
        // Accuracy: more hits than three short of the shots fired.
        RuleCase{.name = "HitsThreeShort", .shotsHit = 7, .shotsFired = 10, .earned = {3}},
        RuleCase{.name = "HitsTwoShort", .shotsHit = 8, .shotsFired = 10, .earned = {3, 13}},
        RuleCase{.name = "NoShotsAtAll", .shotsHit = 0, .shotsFired = 0, .earned = {3, 13}},
        // The Elvaris in record time, and without the repairer before it.
        RuleCase{.name = "ElvarisClock3000", .level = 2, .killClock = 3000, .earned = {2, 14}},
        RuleCase{.name = "ElvarisClock3001", .level = 2, .killClock = 3001, .earned = {2}},
        RuleCase{.name = "FastKillOtherLevel", .level = 3, .killClock = 0, .earned = {3}},
        RuleCase{.name = "ElvarisRepFree", .level = 2, .repairerUsedEarly = 0, .earned = {2, 15}},
        RuleCase{.name = "RepFreeOtherLevel", .level = 4, .repairerUsedEarly = 0, .earned = {4}},
        RuleCase{.name = "EverythingOnLevel2",
                 .level = 2,
                 .score = 6000,
                 .shotsHit = 10,
                 .killClock = 100,
                 .repairerUsedEarly = 0,
                 .structure = 10,
                 .earned = {2, 6, 7, 8, 11, 13, 14, 15}},
        // A level without a boss earns no level achievement, and no neighbour's.
        RuleCase{.name = "Level0", .level = 0, .earned = {}},
        RuleCase{.name = "Level6", .level = 6, .earned = {}}),
    [](const auto& info) { return info.param.name; });

TEST_F(LevelCompleteTest, RulesSetCountersToOneAndNeverClearOne) {
  EnterLevelComplete(3);
  S().Achievements = {};
  S().Achievements[0] = 1;   // the Sovrak, killed earlier
  S().Achievements[5] = 1;   // 1000 points, earned earlier
  S().Achievements[8] = 3;   // three red cans
  S().Achievements[12] = 1;  // accuracy from an earlier level
  S().Score = 0;
  S().ShotsHit = 0;
  S().ShotsFired = 20;
  S().PlayerStructure = 50;
  for (int i = 0; i < 3; ++i) Tick(G().Form6);

  const std::array<battle::Int, 15> expected = {1, 0, 1, 0, 0, 1, 0, 0, 3, 0, 0, 0, 1, 0, 0};
  EXPECT_EQ(S().Achievements, expected);
}

// Score 2345 earns achievements 6 and 7 beside the level's; nothing else holds.
class LevelScreenTest : public ResultScreenTest, public ::testing::WithParamInterface<int> {
 protected:
  void EnterAndTick() {
    EnterLevelComplete(GetParam());
    S().Achievements = {};
    S().Score = 2345;
    S().ShotsHit = 0;
    S().ShotsFired = 10;
    S().KillClock = 5000;
    S().RepairerUsedEarly = 1;
    S().PlayerShield = 99;
    S().PlayerStructure = 50;
    Tick(G().Form6);
  }
};

TEST_P(LevelScreenTest, ShowsTheLevelsBossShipTextsAndBadges) {
  const int level = GetParam();
  EnterAndTick();
  const std::string boss = "Form3.Image" + std::to_string(level + 5);

  EXPECT_TRUE(PictureShown("Form5.Image3", 0, 0, Part{.y0 = 751}));  // below the ships
  EXPECT_TRUE(PictureShown(boss, 150, 150, Part{.y1 = 450}));        // above the talvek
  EXPECT_TRUE(PictureShown("Form3.Image5", 150, 600));
  EXPECT_TRUE(BadgeColumnShows(G().Form6, {level, 6, 7}));
  EXPECT_TRUE(TextShown("Level " + std::to_string(level) + " Complete!", 10, 10, 12));
  EXPECT_TRUE(TextShown("Score: 2345", 10, 45, 12));
  if (level == 5) {
    EXPECT_TRUE(TextShown("You have defeated all of the enemy ships!", 10, 80, 12));
  } else {
    EXPECT_TRUE(Untouched(10, 80, 700, 110));
  }
  EXPECT_TRUE(Untouched(0, kBackdropHeight, G().Form6.ClientWidth(), G().Form6.ClientHeight()));
  EXPECT_TRUE(host_.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelScreenTest, ::testing::Range(1, 6));

// Each badge keeps its row whatever is earned around it; the next one down covers its bottom
// rows, and a can picked up twice still shows one badge.
TEST_F(LevelCompleteTest, BadgesKeepFixedRowsAndTheLowerCoversTheUpper) {
  EnterLevelComplete(3);
  S().Achievements = {};
  S().Achievements[8] = 2;
  S().Achievements[9] = 1;
  S().Achievements[14] = 1;
  S().ShotsFired = 10;
  S().ShotsHit = 0;
  S().Score = 0;
  S().PlayerStructure = 50;
  Tick(G().Form6);
  EXPECT_TRUE(BadgeColumnShows(G().Form6, {3, 9, 10, 15}));
}

// On a smaller window the column follows the right edge and the lowest badge is cut off.
TEST_F(LevelCompleteTest, FullColumnFollowsTheRightEdgeOfASmallWindow) {
  host_.fullWidth = 1280;
  host_.fullHeight = 800;
  EnterLevelComplete(1);
  S().Achievements.fill(1);
  Tick(G().Form6);
  ASSERT_EQ(G().Form6.ClientWidth(), 1280);
  ASSERT_EQ(G().Form6.ClientHeight(), 800);
  EXPECT_TRUE(BadgeColumnShows(G().Form6, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
  EXPECT_TRUE(host_.errors.empty());
}

}  // namespace
}  // namespace talvek::testing
