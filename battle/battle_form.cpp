#include "battle/battle_form.h"

#include "battle/pause.h"
#include "battle/player.h"
#include "battle/state.h"
#include "battle/tick.h"
#include "game/context.h"
#include "game/frame_cycle.h"

namespace talvek::battle {

TForm4::TForm4(platform::Host& host, game::Context& context)
    : ScreenForm(host, "Form4", kInterval), context_(context) {
  Timer1.OnTimer = [this] { Timer1Timer(); };
  Image1.OnClick = [this] { Image1Click(); };
}

void TForm4::Timer1Timer() {
  Tick(context_);
}

// The cursor's screen position is the click's client position: the battle window is maximised
// and borderless. A paused battle takes no orders.
void TForm4::Image1Click() {
  if (paused_) return;
  ClickModuleIcon(context_, context_.host.CursorPos());
}

void TForm4::PauseRequest() {
  if (paused_) {
    Resume();
  } else if (Timer1.Enabled()) {
    Pause();
  }
}

void TForm4::FocusLost() {
  if (!paused_ && Timer1.Enabled()) Pause();
}

void TForm4::CloseRequest() {
  context_.flow.LeaveForTitle();
}

void TForm4::ForgetPause() {
  if (!paused_) return;
  paused_ = false;
  context_.host.PauseSound(false);
}

void TForm4::Pause() {
  paused_ = true;
  Timer1.Enabled(false);
  context_.host.PauseSound(true);
  DrawPausePicture(context_);
  game::EndFrame(context_, *this);
}

// The next tick follows one interval after resuming, as after any start of the timer.
void TForm4::Resume() {
  paused_ = false;
  context_.host.PauseSound(false);
  Timer1.Enabled(true);
}

}  // namespace talvek::battle
