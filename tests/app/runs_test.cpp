#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/transitions.h"
#include "scores/standing.h"
#include "tests/support/game_fixture.h"

namespace talvek::testing {
namespace {

using platform::RunEnding;
using platform::RunSummary;

constexpr int kTick = 30;  // the battle timer's interval at normal speed

void ToBattle(app::Application& g) {
  g.Form1.Button1Click();
  g.Form2.Image1Click();
}

// A form's timer handler, as the loop runs it when it is due.
void Tick(platform::Form& form) {
  form.Timer1.OnTimer();
}

// Achievement n as its bit.
constexpr std::uint16_t Bit(int n) {
  return static_cast<std::uint16_t>(1u << (n - 1));
}

struct EndingCase {
  std::string name;
  // Plays from the title to the run's end; the summary is then what the host was told, or
  // what the game's end leaves when the host was told nothing.
  std::function<void(app::Application&, battle::GameState&)> play;
  RunSummary expected;
};

class RunEndingTest : public GameTest, public ::testing::WithParamInterface<EndingCase> {};

// Three battle ticks, then the score, the level and two badges that the run ends with.
void PlayOnLevel(app::Application& g, battle::GameState& s, int level) {
  ToBattle(g);
  s.Level = level;
  for (int i = 0; i < 3; ++i) Tick(g.Form4);
  s.Score = 1000 * level + 7;
  s.Achievements[0] = 1;
  s.Achievements[8] = 2;  // a counter above 1 is earned all the same
}

void DefeatOn(app::Application& g, battle::GameState& s, int level) {
  PlayOnLevel(g, s, level);
  app::ShowDefeat(g);
  Tick(g.Form5);
}

EndingCase Defeat(int level) {
  return {"DefeatOnLevel" + std::to_string(level),
          [level](app::Application& g, battle::GameState& s) { DefeatOn(g, s, level); },
          {1, 1000 * level + 7, level, Bit(1) | Bit(9), RunEnding::Defeat, 3 * kTick}};
}

TEST_P(RunEndingTest, GivesTheEntrysFields) {
  const EndingCase& c = GetParam();
  c.play(G(), S());
  std::vector<RunSummary> told = host_.runsEnded;
  if (const auto left = G().runs.Leave(S())) told.push_back(*left);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RunEndingTest,
    ::testing::Values(
        Defeat(1), Defeat(2), Defeat(3), Defeat(4), Defeat(5),
        // The screen decides its achievements before the run is settled: 5 for the last boss,
        // 6 and 7 for the score, 13 for no shots missed.
        EndingCase{"LastLevelWon",
                   [](app::Application& g, battle::GameState& s) {
                     PlayOnLevel(g, s, 5);
                     app::ShowLevelComplete(g);
                     Tick(g.Form6);
                   },
                   {1, 5007, 5, Bit(1) | Bit(5) | Bit(6) | Bit(7) | Bit(8) | Bit(9) | Bit(13),
                    RunEnding::Won, 3 * kTick}},
        EndingCase{"LeftMidRun",
                   [](app::Application& g, battle::GameState& s) { PlayOnLevel(g, s, 3); },
                   {1, 3007, 3, Bit(1) | Bit(9), RunEnding::Left, 3 * kTick}},
        // Escape from the battle: the run goes on at the title until the game ends.
        EndingCase{"LeftOnTheTitle",
                   [](app::Application& g, battle::GameState& s) {
                     PlayOnLevel(g, s, 2);
                     g.Form4.CloseRequest();
                   },
                   {1, 2007, 2, Bit(1) | Bit(9), RunEnding::Left, 3 * kTick}},
        // Escape from the defeat screen before its first tick settles the run before the
        // retry's reset clears the score.
        EndingCase{"DefeatLeftBeforeItsScreenTicked",
                   [](app::Application& g, battle::GameState& s) {
                     PlayOnLevel(g, s, 4);
                     app::ShowDefeat(g);
                     g.Form5.CloseRequest();
                   },
                   {1, 4007, 4, Bit(1) | Bit(9), RunEnding::Defeat, 3 * kTick}},
        // Both ships in one tick: the defeat screen lies on top and decides.
        EndingCase{"BothShipsDestroyedOnTheLastLevel",
                   [](app::Application& g, battle::GameState& s) {
                     PlayOnLevel(g, s, 5);
                     app::ShowLevelComplete(g);
                     app::ShowDefeat(g);
                     Tick(g.Form5);
                   },
                   {1, 5007, 5, Bit(1) | Bit(9), RunEnding::Defeat, 3 * kTick}}),
    [](const auto& info) { return info.param.name; });

using RunsTest = GameTest;

TEST_F(RunsTest, NothingPlayedIsNoRun) {
  EXPECT_FALSE(G().runs.Leave(S()));
  G().Form1.Button1Click();
  // Start alone begins a run at level 1, which the game's end leaves.
  const auto left = G().runs.Leave(S());
  ASSERT_TRUE(left);
  EXPECT_EQ(left->ending, RunEnding::Left);
  EXPECT_EQ(left->playMs, 0);
  EXPECT_TRUE(host_.runsEnded.empty());
}

TEST_F(RunsTest, ARetryAndTheNewGameAfterTheLastLevelBeginRunsAStartAfterEscapeDoesNot) {
  DefeatOn(G(), S(), 2);
  G().Form5.Image1Click();  // the retry: run 2
  G().Form2.Image1Click();
  Tick(G().Form4);
  G().Form4.CloseRequest();
  G().Form1.Button1Click();  // Start goes on with run 2
  G().Form2.Image1Click();
  Tick(G().Form4);
  S().Level = 5;
  app::ShowLevelComplete(G());
  Tick(G().Form6);
  G().Form6.Image1Click();  // the new game: run 3
  const auto left = G().runs.Leave(S());
  ASSERT_EQ(host_.runsEnded.size(), 2u);
  EXPECT_EQ(host_.runsEnded[0].number, 1);
  EXPECT_EQ(host_.runsEnded[1].number, 2);
  EXPECT_EQ(host_.runsEnded[1].ending, RunEnding::Won);
  EXPECT_EQ(host_.runsEnded[1].playMs, 2 * kTick);
  ASSERT_TRUE(left);
  EXPECT_EQ(left->number, 3);
  EXPECT_EQ(left->score, 0);
  EXPECT_EQ(G().runs.Ended().size(), 3u);
}

TEST_F(RunsTest, TheHostIsToldOnceHoweverOftenTheScreenTicks) {
  host_.standing = platform::RunStanding{2, 5, 9000};
  DefeatOn(G(), S(), 1);
  Tick(G().Form5);
  Tick(G().Form5);
  EXPECT_EQ(host_.runsEnded.size(), 1u);
  EXPECT_EQ(G().runs.Settle(S()), host_.standing);
  EXPECT_FALSE(G().runs.Leave(S()));
}

TEST_F(RunsTest, SlowBattleTicksCountTheirLongerInterval) {
  ToBattle(G());
  G().Form4.Timer1.Interval(100);
  Tick(G().Form4);
  Tick(G().Form4);
  EXPECT_EQ(G().runs.Leave(S())->playMs, 200);
}

// The standing line: where the host says the run stands, drawn below the designed texts, on
// the defeat screen and on the last level's level-complete screen; no line where the level
// won is not the last. The frame is compared with the same play on a host that keeps no table.
struct LineCase {
  std::string name;
  std::function<void(app::Application&, battle::GameState&)> play;
  bool line;
};

class StandingLineTest : public GameTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(StandingLineTest, IsDrawnWhereARunEndsAndNowhereElse) {
  const LineCase& c = GetParam();
  host_.standing = platform::RunStanding{3, 10, 12840};
  c.play(G(), S());
  FakeHost plain;
  app::Application without(plain, SharedTypeface(), SharedPictures());
  plain.Attach({&without.Form1, &without.Form2, &without.Form3, &without.Form4, &without.Form5,
                &without.Form6});
  without.Form1.Show();
  c.play(without, without.state);

  const render::FrameSurface& a = G().FrameSurface;
  const render::FrameSurface& b = without.FrameSurface;
  Points newlyWhite;
  int differing = 0;
  int outsideTheLine = 0;
  for (int y = 0; y < 1080; ++y)
    for (int x = 0; x < 1920; ++x) {
      if (a.PixelAt(x, y) == b.PixelAt(x, y)) continue;
      ++differing;
      // Clear of the texts above (the lowest ends by y 100) and of the pictures and badges.
      if (y < 112 || y > 140 || x < 8 || x > 400) ++outsideTheLine;
      if (IsWhite(a, x, y)) newlyWhite.emplace_back(x, y);
    }
  if (!c.line) {
    EXPECT_EQ(differing, 0);
    return;
  }
  EXPECT_EQ(outsideTheLine, 0);
  EXPECT_EQ(FromTopLeft(newlyWhite),
            WhiteOfText(SharedTypeface(), "3rd of your best 10 \u2014 best 12,840", 12));
}

INSTANTIATE_TEST_SUITE_P(Screens, StandingLineTest,
                         ::testing::Values(LineCase{"Defeat",
                                                    [](app::Application& g, battle::GameState& s) {
                                                      DefeatOn(g, s, 2);
                                                    },
                                                    true},
                                           LineCase{"LastLevelComplete",
                                                    [](app::Application& g, battle::GameState& s) {
                                                      PlayOnLevel(g, s, 5);
                                                      app::ShowLevelComplete(g);
                                                      Tick(g.Form6);
                                                    },
                                                    true},
                                           LineCase{"LevelTwoComplete",
                                                    [](app::Application& g, battle::GameState& s) {
                                                      PlayOnLevel(g, s, 2);
                                                      app::ShowLevelComplete(g);
                                                      Tick(g.Form6);
                                                    },
                                                    false}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace talvek::testing
