#include <gtest/gtest.h>

#include "tests/results/result_fixture.h"

namespace talvek::testing {
namespace {

using DefeatTest = ResultScreenTest;

TEST_F(DefeatTest, ShowsLargeShipHeadlineScoreAndBadges) {
  EnterDefeat();
  S().Score = 1234;
  S().Achievements = {};
  S().Achievements[0] = 1;
  S().Achievements[1] = 1;
  S().Achievements[14] = 1;  // "Rep Free!" alone in the lowest row
  Tick(G().Form5);

  EXPECT_TRUE(PictureShown("Form5.Image3", 0, 0, Part{.y0 = 677}));  // below the ship
  EXPECT_TRUE(PictureShown("Form3.Image2", 250, 250));
  EXPECT_TRUE(TextShown("Fatal Damage!", 10, 10, 18));
  EXPECT_TRUE(TextShown("Score: 1234", 10, 45, 18));
  EXPECT_TRUE(BadgeColumnShows(G().Form5, {1, 2, 15}));
  EXPECT_TRUE(Untouched(0, kBackdropHeight, G().Form5.ClientWidth(), G().Form5.ClientHeight()));
  EXPECT_TRUE(host_.errors.empty());
}

// Inputs that would earn a handful on the level-complete screen change nothing here.
TEST_F(DefeatTest, DecidesNoAchievement) {
  EnterDefeat();
  S().Achievements = {};
  S().Achievements[9] = 2;
  S().Level = 2;
  S().Score = 6000;
  S().ShotsHit = 0;
  S().ShotsFired = 0;
  S().KillClock = 0;
  S().RepairerUsedEarly = 0;
  S().PlayerStructure = 0;
  const auto before = S().Achievements;
  Tick(G().Form5);
  EXPECT_EQ(S().Achievements, before);
}

TEST_F(DefeatTest, AfterARetryNoBadgeIsShown) {
  EnterLevelComplete(2);
  S().Achievements[8] = 1;
  Tick(G().Form6);
  ASSERT_GT(S().Achievements[1], 0);
  G().Form6.Image1Click();  // into the battle of level 3
  app::ShowDefeat(G());
  G().Form5.Image1Click();  // the retry clears every achievement
  G().Form2.Image1Click();
  app::ShowDefeat(G());
  Tick(G().Form5);
  EXPECT_TRUE(BadgeColumnShows(G().Form5, {}));
}

}  // namespace
}  // namespace talvek::testing
