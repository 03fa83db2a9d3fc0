#include "intro/intro_form.h"

#include "battle/state.h"
#include "game/context.h"
#include "game/frame_cycle.h"
#include "game/hint.h"
#include "intro/intro.h"

namespace talvek::intro {

TForm2::TForm2(platform::Host& host, game::Context& context)
    : ScreenForm(host, "Form2", kInterval), context_(context) {
  Timer1.OnTimer = [this] { Timer1Timer(); };
  Image1.OnClick = [this] { Image1Click(); };
}

// The hint shows a while after the intro starts (every start of its timer counts afresh).
void TForm2::Timer1Timer() {
  StretchClickTarget();
  shownMs_ = Timer1.Starts() == starts_ ? shownMs_ + Timer1.Interval() : 0;
  starts_ = Timer1.Starts();
  game::BeginFrame(context_, *this);
  game::Guarded(context_, [this] {
    DrawIntro(context_, *this);
    if (shownMs_ >= game::MoveOnHint::kIntroDelayMs) DrawIntroHint(context_, *this);
  });
  game::EndFrame(context_, *this);
}

// Leaves the intro for the battle.
void TForm2::Image1Click() {
  context_.flow.EnterBattle();
}

void TForm2::CloseRequest() {
  context_.flow.LeaveForTitle();
}

}  // namespace talvek::intro
