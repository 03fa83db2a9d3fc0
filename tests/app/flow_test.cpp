/*
 * Drives the game from screen to screen by calling the forms' handlers and the transition
 * functions directly, then checks what each step leaves behind. A table of cases pairs a setup
 * with one act and lists the screens shown, the timers running, the sound calls and the level
 * expected afterwards. The helpers build on one another, from title to intro to battle to a result
 * screen, so a change in an early step reaches the later cases too. The single tests after the
 * table cover what its columns cannot express, such as which screen is on top, the end of the
 * application and a failed start-up.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/transitions.h"
#include "sound/channels.h"
#include "tests/support/game_fixture.h"

namespace talvek::testing {
namespace {

using Flags = ScreenFlags;

struct FlowCase {
  std::string name;
  std::function<void(app::Application&)>
      arrange;  // brings the game to the screen the case starts on
  // Either a lambda or a plain function fits here, so a row can name app::ShowDefeat or ToIntro as
  // its act.
  std::function<void(app::Application&)> act;
  // Both flag lists run in the order title, intro, battle, defeat, level complete: Form1, Form2,
  // Form4, Form5, Form6. The first running flag is true in every row, because the title's timer
  // goes on while other screens show.
  Flags shown;
  Flags running;
  std::vector<std::string> sounds;  // the sound calls of the act, in order
  // The level after the act, not the one it starts from: T8 starts at 1 and lists 2.
  int level;
};

void ToIntro(app::Application& g) {
  g.Form1.Button1Click();
}
// Goes by way of the intro, since the intro's click is what opens the battle. The sound calls
// recorded on the way are MediaPlayer1.Play and then MediaPlayer1.Stop.
void ToBattle(app::Application& g) {
  ToIntro(g);
  g.Form2.Image1Click();
}
// Calls the transition itself instead of playing a battle to its loss, so the ship's structure in
// the state stays as the battle's opening left it.
void ToDefeat(app::Application& g) {
  ToBattle(g);
  app::ShowDefeat(g);
}
void ToLevelComplete(app::Application& g, int level) {
  ToBattle(g);
  // Written straight into the state, so a case can start from level 5 without winning four battles
  // first. From there the click wraps to level 1 (T9), while from level 1 it goes on to 2 (T8).
  g.state.Level = level;
  app::ShowLevelComplete(g);
}

class FlowTest : public GameTest, public ::testing::WithParamInterface<FlowCase> {};
using FlowFacts = GameTest;

TEST_P(FlowTest, StepsLeaveScreensTimersAndMusicAsListed) {
  const FlowCase& c = GetParam();
  c.arrange(G());
  // Drops the calls that the setup made. Without this, T5 would also see the title music start and
  // stop on the way to the battle, not just MediaPlayer9.Stop.
  host_.sounds.clear();
  c.act(G());
  EXPECT_EQ(Shown(G()), c.shown);
  EXPECT_EQ(Running(G()), c.running);
  // Compares the whole list, so an extra, missing or reordered call fails, and an empty list
  // demands that the act makes no sound call.
  EXPECT_EQ(host_.sounds, c.sounds);
  EXPECT_EQ(S().Level, c.level);
}

INSTANTIATE_TEST_SUITE_P(Transitions, FlowTest,
                         ::testing::Values(
                             FlowCase{"T1_StartUp",
                                      [](app::Application&) {},
                                      [](app::Application&) {},
                                      {true, false, false, false, false},
                                      {true, false, false, false, false},
                                      {},
                                      1},
                             FlowCase{"T2_Start",
                                      [](app::Application&) {},
                                      ToIntro,
                                      {false, true, false, false, false},
                                      {true, true, false, false, false},
                                      {"MediaPlayer1.Play"},
                                      1},
                             FlowCase{"T4_IntroClick",
                                      ToIntro,
                                      [](app::Application& g) { g.Form2.Image1Click(); },
                                      {false, false, true, false, false},
                                      {true, false, true, false, false},
                                      {"MediaPlayer1.Stop"},
                                      1},
                             FlowCase{"T5_BossDestroyed",
                                      ToBattle,
                                      app::ShowLevelComplete,
                                      {false, false, false, false, true},
                                      {true, false, false, false, true},
                                      {"MediaPlayer9.Stop"},
                                      1},
                             FlowCase{"T6_ShipDestroyed",
                                      ToBattle,
                                      app::ShowDefeat,
                                      {false, false, false, true, false},
                                      {true, false, false, true, false},
                                      {"MediaPlayer9.Stop"},
                                      1},
                             FlowCase{"T7_DefeatClick",
                                      ToDefeat,
                                      [](app::Application& g) { g.Form5.Image1Click(); },
                                      {false, true, false, false, false},
                                      {true, true, false, false, false},
                                      {"MediaPlayer1.Rewind", "MediaPlayer1.Play"},
                                      1},
                             FlowCase{"T8_LevelCompleteClick",
                                      [](app::Application& g) { ToLevelComplete(g, 1); },
                                      [](app::Application& g) { g.Form6.Image1Click(); },
                                      {false, true, true, false, false},
                                      {true, false, true, false, false},
                                      {},
                                      2},
                             FlowCase{"T9_LastLevelClick",
                                      [](app::Application& g) { ToLevelComplete(g, 5); },
                                      [](app::Application& g) { g.Form6.Image1Click(); },
                                      {false, true, true, false, false},
                                      {true, false, true, false, false},
                                      {"MediaPlayer1.Rewind", "MediaPlayer1.Play"},
                                      1},
                             FlowCase{"T10_WatchdogWithNothingShown",
                                      [](app::Application& g) {
                                        ToBattle(g);
                                        // Closing the battle hides it without showing the title.
                                        // That leaves no screen up, which is the condition the
                                        // title's timer acts on.
                                        g.Form4.CloseRequest();
                                      },
                                      [](app::Application& g) { g.Form1.Timer1Timer(); },
                                      {true, false, false, false, false},
                                      {true, false, false, false, false},
                                      {},
                                      1},
                             FlowCase{"WatchdogLeavesAShownScreenAlone",
                                      ToBattle,
                                      [](app::Application& g) { g.Form1.Timer1Timer(); },
                                      {false, false, true, false, false},
                                      {true, false, true, false, false},
                                      {},
                                      1},
                             FlowCase{"BothShipsDestroyedInOneTick",
                                      ToBattle,
                                      [](app::Application& g) {
                                        // Both transitions run with no tick between them. Neither
                                        // hides the other's screen, and each stops the battle
                                        // music, hence two equal entries in the expected sounds.
                                        app::ShowLevelComplete(g);
                                        app::ShowDefeat(g);
                                      },
                                      {false, false, false, true, true},
                                      {true, false, false, true, true},
                                      {"MediaPlayer9.Stop", "MediaPlayer9.Stop"},
                                      1},
                             FlowCase{"DefeatClickAfterBothClosesBoth",
                                      [](app::Application& g) {
                                        ToBattle(g);
                                        app::ShowLevelComplete(g);
                                        app::ShowDefeat(g);
                                      },
                                      [](app::Application& g) { g.Form5.Image1Click(); },
                                      {false, true, false, false, false},
                                      {true, true, false, false, false},
                                      {"MediaPlayer1.Rewind", "MediaPlayer1.Play"},
                                      1}),
                         [](const ::testing::TestParamInfo<FlowCase>& info) {
                           // GoogleTest builds the test's name from this, so each must be unique
                           // and hold only letters, digits and underscores.
                           return info.param.name;
                         });

// The flags in the table say that both result screens show but not which is in front; here the one
// shown last must be.
TEST_F(FlowFacts, DefeatScreenShownLastLiesOnTopOfLevelComplete) {
  ToBattle(G());
  app::ShowLevelComplete(G());
  app::ShowDefeat(G());
  EXPECT_EQ(host_.TopScreen(), &G().Form5);
}

// After a level-complete click the intro is shown but never ticks; the battle lies on top.
TEST_F(FlowFacts, NextLevelShowsBattleOverAStillIntro) {
  ToLevelComplete(G(), 1);
  G().Form6.Image1Click();
  EXPECT_EQ(host_.TopScreen(), &G().Form4);
  EXPECT_TRUE(G().Form2.Visible());
  EXPECT_FALSE(G().Form2.Timer1.Enabled());
}

TEST_F(FlowFacts, ExitClosesTheMainFormAndEndsTheApplication) {
  G().Form1.Button2Click();
  EXPECT_TRUE(host_.terminated);
  EXPECT_FALSE(G().Form1.Visible());
}

// On the title a close request ends the application, whereas on the battle it only hides that
// screen and the title comes back with its next timer tick.
TEST_F(FlowFacts, WindowManagerCloseOnTitleActsAsExit) {
  G().Form1.CloseRequest();
  EXPECT_TRUE(host_.terminated);
}

TEST_F(FlowFacts, StartReadsTheIntroFullScreenSize) {
  host_.fullWidth = 1600;
  host_.fullHeight = 900;
  // Shows that the form still has its smaller height before the start, so the 900 below can only
  // come from the host's full-screen size.
  EXPECT_EQ(G().Form2.ClientHeight(), 536);  // laid out, not yet maximised
  ToIntro(G());
  EXPECT_EQ(S().CreditsTop, 900);
}

TEST_F(FlowFacts, SecondStartPlaysTitleMusicAgainWithoutRewinding) {
  ToBattle(G());
  G().Form4.CloseRequest();
  G().Form1.Timer1Timer();
  // Set while the title shows, so the last check proves that a start keeps the running game's
  // score. No rewind is expected either, unlike after a defeat click.
  S().Score = 1234;
  host_.sounds.clear();
  G().Form1.Button1Click();
  EXPECT_EQ(host_.sounds, std::vector<std::string>{"MediaPlayer1.Play"});
  EXPECT_EQ(S().Score, 1234);
}

TEST_F(FlowFacts, BattleTickPlaysOrStopsBattleMusicByTheSwitch) {
  ToBattle(G());
  for (int musicSwitch : {1, -1}) {
    // Cleared on each pass, so the list holds just the one call of that tick: Play for a switch of
    // 1, Stop for -1.
    host_.sounds.clear();
    S().MusicSwitch = musicSwitch;
    Tick(G().Form4);
    EXPECT_EQ(host_.sounds, std::vector<std::string>{musicSwitch == 1 ? "MediaPlayer9.Play"
                                                                      : "MediaPlayer9.Stop"});
  }
}

TEST_F(FlowFacts, AnySoundFileThatCannotBeOpenedStopsStartUpNamingIt) {
  for (const char* file : sound::kChannelFiles) {
    // A fresh host for each file, with that file alone failing, ties the error to one name.
    FakeHost host;
    host.failingFiles = {file};
    try {
      app::Application application(host, SharedTypeface(), SharedPictures());
      // Reached only if the constructor did not throw. An exception of a type other than
      // std::runtime_error passes the handler below and fails the test as well.
      ADD_FAILURE() << "start-up went on without " << file;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace talvek::testing
