#include "app/transitions.h"

#include "app/game.h"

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

}  // namespace talvek::app
