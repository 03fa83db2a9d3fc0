#include "intro/intro_form.h"

#include "battle/state.h"
#include "game/context.h"
#include "game/frame_cycle.h"
#include "intro/intro.h"

namespace talvek::intro {

TForm2::TForm2(platform::Host& host, game::Context& context)
    : ScreenForm(host, "Form2", kInterval), game_(context) {
  Timer1.OnTimer = [this] { Timer1Timer(); };
  Image1.OnClick = [this] { Image1Click(); };
}

void TForm2::Timer1Timer() {
  StretchClickTarget();
  game::BeginFrame(game_, *this);
  game::Guarded(game_, [this] {
    DrawIntro(game_, *this);
    if (CreditsStopped(game_.state)) game::DrawMoveOnHint(game_, *this);
  });
  game::EndFrame(game_, *this);
}

// Leaves the intro for the battle.
void TForm2::Image1Click() {
  game_.flow.EnterBattle();
}

void TForm2::CloseRequest() {
  game_.flow.LeaveForTitle();
}

}  // namespace talvek::intro
