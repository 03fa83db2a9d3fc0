#include "app/transitions.h"

#include <array>

#include "app/game.h"
#include "app/resets.h"

namespace talvek::app {

namespace {
void LeaveBattleFor(Game& game, platform::Form& result) {
  game.Form1.MediaPlayer9().Stop();
  game.Form4.Timer1.Enabled(false);
  result.Timer1.Enabled(true);
  result.Show();
  game.Form4.Hide();
}
}  // namespace

void ShowLevelComplete(Game& game) {
  LeaveBattleFor(game, game.Form6);
}
void ShowDefeat(Game& game) {
  LeaveBattleFor(game, game.Form5);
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
    game.state.Level += 1;
    NextLevelResetForTitle(game);
  }
}

}  // namespace talvek::app
