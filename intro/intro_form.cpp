#include "intro/intro_form.h"

#include "app/frame_cycle.h"
#include "app/game.h"
#include "app/transitions.h"
#include "intro/intro.h"

namespace talvek::intro {

TForm2::TForm2(app::Game& game) : ScreenForm(game.host, "Form2", kInterval), game_(game) {
  Timer1.OnTimer = [this] { Timer1Timer(); };
  Image1.OnClick = [this] { Image1Click(); };
}

void TForm2::Timer1Timer() {
  StretchClickTarget();
  app::BeginFrame(game_, *this);
  app::Guarded(game_, [this] {
    DrawIntro(game_, *this);
    if (CreditsStopped(game_.state)) app::DrawMoveOnHint(game_, *this);
  });
  app::EndFrame(game_, *this);
}

// Leaves the intro for the battle.
void TForm2::Image1Click() {
  game_.Form4.Show();
  Timer1.Enabled(false);
  game_.Form4.Timer1.Enabled(true);
  Hide();
  game_.Form1.MediaPlayer1().Stop();
}

void TForm2::CloseRequest() {
  app::LeaveForTitle(game_);
}

}  // namespace talvek::intro
