#include "intro/intro_form.h"

#include "app/frame_cycle.h"
#include "app/game.h"
#include "intro/intro.h"

namespace talvek::intro {

TForm2::TForm2(platform::Host& host, app::Game& game)
    : ScreenForm(host, "Form2", kInterval), game_(game) {
  Timer1.OnTimer = [this] { Timer1Timer(); };
  Image1.OnClick = [this] { Image1Click(); };
}

void TForm2::Timer1Timer() {
  StretchClickTarget();
  app::BeginFrame(game_, *this);
  app::Guarded(game_, [this] { DrawIntro(game_, *this); });
  app::EndFrame(game_, *this);
}

// Leaves the intro for the battle.
void TForm2::Image1Click() {
  game_.flow.EnterBattle();
}

void TForm2::CloseRequest() {
  game_.flow.LeaveForTitle();
}

}  // namespace talvek::intro
