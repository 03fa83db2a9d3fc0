#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/transitions.h"
#include "platform/dispatcher.h"
#include "tests/support/game_fixture.h"

namespace talvek::testing {
namespace {

using Flags = ScreenFlags;

std::vector<std::string> EveryChannelStopped() {
  std::vector<std::string> calls;
  for (int i = 1; i <= 11; ++i) calls.push_back("MediaPlayer" + std::to_string(i) + ".Stop");
  return calls;
}

// Escape and the window manager's close both reach the game as a close request for the play
// screen on top, as the platform delivers it.
void PressEscape(app::Application& g, FakeHost& host) {
  platform::Dispatcher dispatcher({&g.Form1, &g.Form2, &g.Form3, &g.Form4, &g.Form5, &g.Form6});
  ASSERT_NE(host.TopScreen(), nullptr) << "no play screen to leave";
  platform::GameEvent escape;
  escape.kind = platform::GameEvent::Kind::CloseRequest;
  escape.form = static_cast<std::uint8_t>(dispatcher.IndexOf(*host.TopScreen()));
  dispatcher.Deliver(escape);
}

// Values that no reset writes, so that a battle that goes on and one that was reset differ.
void MarkTheBattle(app::Application& g) {
  g.state.Score = 777;
  g.state.FrigatesLeft = 7;
  g.state.PlayerArmour = 123;
  g.state.BossArmour = 99;
}

void Start(app::Application& g) {
  g.Form1.Button1Click();
}
void ToBattle(app::Application& g) {
  Start(g);
  g.Form2.Image1Click();
}
// The battle of the given level is won, as the battle tick decides it.
void WinLevel(app::Application& g, int level) {
  ToBattle(g);
  MarkTheBattle(g);
  g.state.Level = level;
  g.state.BossStructure = 0;
  app::ShowLevelComplete(g);
}
void LoseLevel(app::Application& g, int level) {
  ToBattle(g);
  MarkTheBattle(g);
  g.state.Level = level;
  g.state.PlayerStructure = -3;
  app::ShowDefeat(g);
}
void LoseAndWinAtOnce(app::Application& g) {
  ToBattle(g);
  MarkTheBattle(g);
  g.state.Level = 2;
  g.state.BossStructure = 0;
  g.state.PlayerStructure = -3;
  app::ShowLevelComplete(g);
  app::ShowDefeat(g);
}

// What the battle that the next Start and the intro's click open holds.
struct NextBattle {
  int level, frigatesLeft, score, playerArmour, bossArmour;
};
constexpr NextBattle kGoesOn{1, 7, 777, 123, 99};

struct LeaveCase {
  std::string name;
  std::function<void(app::Application&)> arrange;  // the screen the player leaves
  std::vector<std::string> extraSounds;            // after every channel has stopped
  NextBattle next;
};

void PrintTo(const LeaveCase& c, std::ostream* os) {
  *os << c.name;
}

class LeaveTest : public GameTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveTest, EscapeReachesTheTitleAndTheNextStartContinuesUndecided) {
  const LeaveCase& c = GetParam();
  c.arrange(G());
  host_.sounds.clear();
  PressEscape(G(), host_);

  EXPECT_EQ(Shown(G()), (Flags{false, false, false, false, false}));
  EXPECT_EQ(Running(G()), (Flags{true, false, false, false, false}));
  std::vector<std::string> sounds = EveryChannelStopped();
  sounds.insert(sounds.end(), c.extraSounds.begin(), c.extraSounds.end());
  EXPECT_EQ(host_.sounds, sounds);
  EXPECT_FALSE(G().Form4.Paused());

  Tick(G().Form1);  // one watchdog tick
  EXPECT_EQ(Shown(G()), (Flags{true, false, false, false, false}));

  host_.sounds.clear();
  Start(G());
  EXPECT_EQ(Shown(G()), (Flags{false, true, false, false, false}));
  EXPECT_EQ(Running(G()), (Flags{true, true, false, false, false}));
  EXPECT_EQ(host_.sounds, std::vector<std::string>{"MediaPlayer1.Play"});

  G().Form2.Image1Click();
  EXPECT_EQ(S().Level, c.next.level);
  EXPECT_EQ(S().FrigatesLeft, c.next.frigatesLeft);
  EXPECT_EQ(S().Score, c.next.score);
  EXPECT_EQ(S().PlayerArmour, c.next.playerArmour);
  EXPECT_EQ(S().BossArmour, c.next.bossArmour);
  EXPECT_GE(S().PlayerStructure, 1);
  EXPECT_GE(S().BossStructure, 1);
  for (int i = 0; i < 3; ++i) Tick(G().Form4);
  EXPECT_EQ(Shown(G()), (Flags{false, false, true, false, false})) << "the battle was decided";
  EXPECT_EQ(Running(G()), (Flags{true, false, true, false, false}));
}

INSTANTIATE_TEST_SUITE_P(
    FromEveryScreen, LeaveTest,
    ::testing::Values(
        LeaveCase{"Intro",
                  [](app::Application& g) {
                    Start(g);
                    MarkTheBattle(g);
                  },
                  {},
                  kGoesOn},
        LeaveCase{"BattleFromTheIntro",
                  [](app::Application& g) {
                    ToBattle(g);
                    MarkTheBattle(g);
                  },
                  {},
                  kGoesOn},
        // The intro lies shown but still behind this battle: leaving hides it too.
        LeaveCase{"BattleAfterALevelCompleteClick",
                  [](app::Application& g) {
                    WinLevel(g, 1);
                    g.Form6.Image1Click();
                    MarkTheBattle(g);
                  },
                  {},
                  {2, 7, 777, 123, 99}},
        // The title music that the new game restarted plays into this battle: it stops too.
        LeaveCase{"BattleOfTheNewGameAfterTheLastLevel",
                  [](app::Application& g) {
                    WinLevel(g, 5);
                    g.Form6.Image1Click();
                    MarkTheBattle(g);
                  },
                  {},
                  kGoesOn},
        LeaveCase{"PausedBattle",
                  [](app::Application& g) {
                    ToBattle(g);
                    MarkTheBattle(g);
                    g.Form4.PauseRequest();
                  },
                  {"PauseSound(false)"},
                  kGoesOn},
        // A won level goes on with the next one: the level step and the next-level reset.
        LeaveCase{"LevelCompleteAfterLevel1",
                  [](app::Application& g) { WinLevel(g, 1); },
                  {},
                  {2, 14, 777, 123, 200}},
        LeaveCase{"LevelCompleteAfterLevel4",
                  [](app::Application& g) { WinLevel(g, 4); },
                  {},
                  {5, 20, 777, 123, 700}},
        // After the last level: the wrap into a new game, its title music only rewound.
        LeaveCase{"LevelCompleteAfterLevel5",
                  [](app::Application& g) { WinLevel(g, 5); },
                  {"MediaPlayer1.Rewind"},
                  {1, 12, 0, 250, 300}},
        // A lost battle is retried from level 1.
        LeaveCase{"Defeat",
                  [](app::Application& g) { LoseLevel(g, 3); },
                  {"MediaPlayer1.Rewind"},
                  {1, 20, 0, 250, 300}},
        // The defeat screen lies on top and decides, as its click would.
        LeaveCase{
            "BothResultScreens", LoseAndWinAtOnce, {"MediaPlayer1.Rewind"}, {1, 20, 0, 250, 300}}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return info.param.name; });

// Leaving a result screen changes the game state exactly as that screen's click does: two
// games brought to the same screen the same way, one clicked on, one left.
struct SettleCase {
  std::string name;
  std::function<void(app::Application&)> arrange;
  std::function<void(app::Application&)> click;
};

void PrintTo(const SettleCase& c, std::ostream* os) {
  *os << c.name;
}

class SettleTest : public GameTest, public ::testing::WithParamInterface<SettleCase> {};

TEST_P(SettleTest, LeavingChangesTheStateAsTheClickWould) {
  const SettleCase& c = GetParam();
  FakeHost clickedHost;
  app::Application clicked(clickedHost, SharedTypeface(), SharedPictures());
  clickedHost.Attach({&clicked.Form1, &clicked.Form2, &clicked.Form3, &clicked.Form4,
                      &clicked.Form5, &clicked.Form6});
  clicked.Form1.Show();
  c.arrange(clicked);
  c.arrange(G());
  ASSERT_EQ(clicked.state, S());

  c.click(clicked);
  PressEscape(G(), host_);
  EXPECT_EQ(clicked.state, S());
}

INSTANTIATE_TEST_SUITE_P(
    ResultScreens, SettleTest,
    ::testing::Values(SettleCase{"LevelComplete1", [](app::Application& g) { WinLevel(g, 1); },
                                 [](app::Application& g) { g.Form6.Image1Click(); }},
                      SettleCase{"LevelComplete3", [](app::Application& g) { WinLevel(g, 3); },
                                 [](app::Application& g) { g.Form6.Image1Click(); }},
                      SettleCase{"LevelComplete5", [](app::Application& g) { WinLevel(g, 5); },
                                 [](app::Application& g) { g.Form6.Image1Click(); }},
                      SettleCase{"Defeat", [](app::Application& g) { LoseLevel(g, 4); },
                                 [](app::Application& g) { g.Form5.Image1Click(); }},
                      SettleCase{"BothResultScreens", LoseAndWinAtOnce,
                                 [](app::Application& g) { g.Form5.Image1Click(); }}),
    [](const ::testing::TestParamInfo<SettleCase>& info) { return info.param.name; });

}  // namespace
}  // namespace talvek::testing
