#include "app/transitions.h"

#include <array>

#include "app/application.h"
#include "app/resets.h"
#include "battle/scenery.h"

namespace talvek::app {

namespace {

// The level after which the game has been won, and the next click starts a new one.
constexpr auto kLastLevel = static_cast<battle::Int>(kLevelTable.size());

// The step to the next level that both a click on the level-complete screen and a player who
// left it for the title take.
void RaiseLevel(Application& application) {
  application.state.Level += 1;
}

void LeaveBattleFor(Application& application, platform::ScreenForm& result) {
  application.Form1.MediaPlayer9().Stop();
  application.Form4.Timer1.Enabled(false);
  result.Timer1.Enabled(true);
  result.Show();
  application.Form4.Hide();
}

}  // namespace

// The battle's backdrop is decoded while the intro runs, and let go of while the title shows.
void StartGame(Application& application) {
  // A Start after leaving a battle goes on with its run; any other begins one at level 1.
  if (!application.runs.InProgress()) application.runs.Start();
  application.pictures.Hold(battle::kBackdrop, true);
  application.Form1.MediaPlayer1().Play();
  application.Form2.Timer1.Enabled(true);
  application.Form2.Show();
  application.Form1.Hide();
  StartReset(application);
}

void ExitGame(Application& application) {
  application.Form1.Close();
}

void EnterBattle(Application& application) {
  application.Form4.Show();
  application.Form2.Timer1.Enabled(false);
  application.Form4.Timer1.Enabled(true);
  application.Form2.Hide();
  application.Form1.MediaPlayer1().Stop();
}

void ShowLevelComplete(Application& application) {
  if (application.state.Level == kLastLevel) application.runs.End(platform::RunEnding::Won);
  LeaveBattleFor(application, application.Form6);
}

void ShowDefeat(Application& application) {
  application.runs.End(platform::RunEnding::Defeat);
  LeaveBattleFor(application, application.Form5);
}

void RetryFromLevelOne(Application& application) {
  application.runs.Settle(application.state);
  application.Form2.Show();
  application.Form5.Timer1.Enabled(false);
  application.Form2.Timer1.Enabled(true);
  application.Form5.Hide();
  application.Form6.Hide();
  application.Form6.Timer1.Enabled(false);
  RetryReset(application);
  application.runs.Start();
}

void GoToNextLevel(Application& application) {
  application.runs.Settle(application.state);
  const bool wraps = application.state.Level == kLastLevel;
  RaiseLevel(application);
  application.Form2.Show();
  application.Form6.Timer1.Enabled(false);
  application.Form6.Hide();
  NextLevelReset(application);
  application.Form4.Timer1.Enabled(true);
  application.Form5.Timer1.Enabled(false);
  application.Form2.Timer1.Enabled(false);
  application.Form4.Show();
  application.Form5.Hide();
  if (wraps) application.runs.Start();
}

void ShowTitleIfNoScreen(Application& application) {
  if (!application.Form6.Visible() && !application.Form5.Visible() &&
      !application.Form4.Visible() && !application.Form2.Visible() && !application.Form1.Visible())
    application.Form1.Show();
}

void LeaveForTitle(Application& application) {
  // When one tick destroyed both ships, the defeat screen lies on top and its click decides.
  const bool lost = application.Form5.Visible();
  const bool won = !lost && application.Form6.Visible();
  const std::array<platform::ScreenForm*, 4> screens{&application.Form2, &application.Form4,
                                                     &application.Form5, &application.Form6};
  for (platform::ScreenForm* screen : screens) {
    screen->Timer1.Enabled(false);
    screen->Hide();
  }
  application.pictures.Hold(battle::kBackdrop, false);
  for (int channel = 1; channel <= TForm1::kChannelCount; ++channel)
    application.Form1.Channel(channel).Stop();
  // Stopped first, so that nothing a pause held sounds on over the title.
  application.Form4.ForgetPause();
  // A run that ended is settled before a reset clears its score; one in progress goes on.
  application.runs.Settle(application.state);
  if (lost) RetryResetForTitle(application);
  if (won) {
    RaiseLevel(application);
    NextLevelResetForTitle(application);
  }
}

// The screens hand over to the flow through the context.
void Application::EnterBattle() {
  app::EnterBattle(*this);
}
void Application::ShowLevelComplete() {
  app::ShowLevelComplete(*this);
}
void Application::ShowDefeat() {
  app::ShowDefeat(*this);
}
void Application::RetryFromLevelOne() {
  app::RetryFromLevelOne(*this);
}
void Application::GoToNextLevel() {
  app::GoToNextLevel(*this);
}
void Application::LeaveForTitle() {
  app::LeaveForTitle(*this);
}
std::optional<platform::RunStanding> Application::SettleRun() {
  return runs.Settle(state);
}

}  // namespace talvek::app
