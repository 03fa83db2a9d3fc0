#include "battle/battle_form.h"

#include "app/game.h"
#include "app/transitions.h"
#include "battle/player.h"
#include "battle/tick.h"

namespace talvek::battle {

TForm4::TForm4(app::Game& game) : ScreenForm(game.host, "Form4", kInterval), game_(game) {
  Timer1.OnTimer = [this] { Timer1Timer(); };
  Image1.OnClick = [this] { Image1Click(); };
}

void TForm4::Timer1Timer() {
  Tick(game_);
}

// The cursor's screen position is the click's client position: the battle window is maximised
// and borderless.
void TForm4::Image1Click() {
  ClickModuleIcon(game_, game_.host.CursorPos());
}

void TForm4::CloseRequest() {
  app::LeaveForTitle(game_);
}

}  // namespace talvek::battle
