#include "results/result_forms.h"

#include "battle/state.h"
#include "game/context.h"
#include "game/frame_cycle.h"
#include "game/hint.h"
#include "game/run_standing.h"
#include "results/defeat.h"
#include "results/level_complete.h"

namespace talvek::results {

namespace {
// Both result screens paint black rows over the whole client area, the bottom row included.
void DrawResultBackground(game::Context& context, const platform::Form& form) {
  game::ClearRows(context, form, 0, form.ClientHeight());
}

// The time a result screen has shown, from its first tick after a screen other than the two
// result screens (which both tick after a battle that destroyed both ships).
void CountShown(const game::Context& context, const platform::Form& form, int& shownMs) {
  const bool after = dynamic_cast<const TForm5*>(context.framePainter) != nullptr ||
                     dynamic_cast<const TForm6*>(context.framePainter) != nullptr;
  shownMs = after ? shownMs + form.Timer1.Interval() : 0;
}

void DrawResultHint(game::Context& context, const platform::Form& form, int shownMs) {
  if (shownMs >= game::MoveOnHint::kResultDelayMs) game::DrawMoveOnHint(context, form);
}
}  // namespace

TForm5::TForm5(platform::Host& host, game::Context& context)
    : ScreenForm(host, "Form5", kInterval), game_(context) {
  Timer1.OnTimer = [this] { Timer1Timer(); };
  Image1.OnClick = [this] { Image1Click(); };
}

void TForm5::Timer1Timer() {
  StretchClickTarget();
  CountShown(game_, *this, shownMs_);
  game::BeginFrame(game_, *this);
  game::Guarded(game_, [this] {
    DrawResultBackground(game_, *this);
    DrawDefeat(game_, *this);
    game::DrawRunStanding(game_);
    DrawResultHint(game_, *this, shownMs_);
  });
  game::EndFrame(game_, *this);
}

// A retry: back to the intro, from level 1.
void TForm5::Image1Click() {
  game_.flow.RetryFromLevelOne();
}

TForm6::TForm6(platform::Host& host, game::Context& context)
    : ScreenForm(host, "Form6", kInterval), game_(context) {
  Timer1.OnTimer = [this] { Timer1Timer(); };
  Image1.OnClick = [this] { Image1Click(); };
}

void TForm6::Timer1Timer() {
  StretchClickTarget();
  CountShown(game_, *this, shownMs_);
  game::BeginFrame(game_, *this);
  game::Guarded(game_, [this] {
    DrawResultBackground(game_, *this);
    DrawLevelComplete(game_, *this);
    game::DrawRunStanding(game_);
    DrawResultHint(game_, *this, shownMs_);
  });
  game::EndFrame(game_, *this);
}

// Straight into the battle of the next level.
void TForm6::Image1Click() {
  game_.flow.GoToNextLevel();
}

void TForm5::CloseRequest() {
  game_.flow.LeaveForTitle();
}

void TForm6::CloseRequest() {
  game_.flow.LeaveForTitle();
}

}  // namespace talvek::results
