#include "app/transitions.h"

#include <array>

#include "app/game.h"
#include "app/resets.h"

namespace talvek::app {

namespace {

// The step to the next level that both a click on the level-complete screen and a player who
// left it for the title take.
void RaiseLevel(Game& game) {
  game.state.Level += 1;
}

void LeaveBattleFor(Game& game, platform::ScreenForm& result) {
  game.Form1.MediaPlayer9().Stop();
  game.Form4.Timer1.Enabled(false);
  result.Timer1.Enabled(true);
  result.Show();
  game.Form4.Hide();
}

}  // namespace

void StartGame(Game& game) {
  game.Form1.MediaPlayer1().Play();
  game.Form2.Timer1.Enabled(true);
  game.Form2.Show();
  game.Form1.Hide();
  StartReset(game);
}

void ExitGame(Game& game) {
  game.Form1.Close();
}

void EnterBattle(Game& game) {
  game.Form4.Show();
  game.Form2.Timer1.Enabled(false);
  game.Form4.Timer1.Enabled(true);
  game.Form2.Hide();
  game.Form1.MediaPlayer1().Stop();
}

void ShowLevelComplete(Game& game) {
  LeaveBattleFor(game, game.Form6);
}

void ShowDefeat(Game& game) {
  LeaveBattleFor(game, game.Form5);
}

void RetryFromLevelOne(Game& game) {
  game.Form2.Show();
  game.Form5.Timer1.Enabled(false);
  game.Form2.Timer1.Enabled(true);
  game.Form5.Hide();
  game.Form6.Hide();
  game.Form6.Timer1.Enabled(false);
  RetryReset(game);
}

void GoToNextLevel(Game& game) {
  RaiseLevel(game);
  game.Form2.Show();
  game.Form6.Timer1.Enabled(false);
  game.Form6.Hide();
  NextLevelReset(game);
  game.Form4.Timer1.Enabled(true);
  game.Form5.Timer1.Enabled(false);
  game.Form2.Timer1.Enabled(false);
  game.Form4.Show();
  game.Form5.Hide();
}

void ShowTitleIfNoScreen(Game& game) {
  if (!game.Form6.Visible() && !game.Form5.Visible() && !game.Form4.Visible() &&
      !game.Form2.Visible() && !game.Form1.Visible())
    game.Form1.Show();
}

void LeaveForTitle(Game& game) {
  // When one tick destroyed both ships, the defeat screen lies on top and its click decides.
  const bool lost = game.Form5.Visible();
  const bool won = !lost && game.Form6.Visible();
  const std::array<platform::ScreenForm*, 4> screens{&game.Form2, &game.Form4, &game.Form5,
                                                     &game.Form6};
  for (platform::ScreenForm* screen : screens) {
    screen->Timer1.Enabled(false);
    screen->Hide();
  }
  for (int channel = 1; channel <= TForm1::kChannelCount; ++channel)
    game.Form1.Channel(channel).Stop();
  // Stopped first, so that nothing a pause held sounds on over the title.
  game.Form4.ForgetPause();
  if (lost) RetryResetForTitle(game);
  if (won) {
    RaiseLevel(game);
    NextLevelResetForTitle(game);
  }
}

// The screens hand over to the flow through the context.
void Game::EnterBattle() {
  app::EnterBattle(*this);
}
void Game::ShowLevelComplete() {
  app::ShowLevelComplete(*this);
}
void Game::ShowDefeat() {
  app::ShowDefeat(*this);
}
void Game::RetryFromLevelOne() {
  app::RetryFromLevelOne(*this);
}
void Game::GoToNextLevel() {
  app::GoToNextLevel(*this);
}
void Game::LeaveForTitle() {
  app::LeaveForTitle(*this);
}

}  // namespace talvek::app
