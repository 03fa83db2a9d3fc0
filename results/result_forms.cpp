#include "results/result_forms.h"

#include <utility>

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
  const bool after = dynamic_cast<const ResultForm*>(context.framePainter) != nullptr;
  shownMs = after ? shownMs + form.Timer1.Interval() : 0;
}

void DrawResultHint(game::Context& context, const platform::Form& form, int shownMs) {
  if (shownMs >= game::MoveOnHint::kResultDelayMs) game::DrawMoveOnHint(context, form);
}
}  // namespace

ResultForm::ResultForm(platform::Host& host, std::string caption, game::Context& context,
                       Picture picture)
    : ScreenForm(host, std::move(caption), kInterval), context_(context), picture_(picture) {
  Timer1.OnTimer = [this] { Timer1Timer(); };
}

void ResultForm::Timer1Timer() {
  StretchClickTarget();
  CountShown(context_, *this, shownMs_);
  game::BeginFrame(context_, *this);
  game::Guarded(context_, [this] {
    DrawResultBackground(context_, *this);
    picture_(context_, *this);
    game::DrawRunStanding(context_);
    DrawResultHint(context_, *this, shownMs_);
  });
  game::EndFrame(context_, *this);
}

void ResultForm::CloseRequest() {
  context_.flow.LeaveForTitle();
}

TForm5::TForm5(platform::Host& host, game::Context& context)
    : ResultForm(host, "Form5", context, DrawDefeat) {
  Image1.OnClick = [this] { Image1Click(); };
}

// A retry: back to the intro, from level 1.
void TForm5::Image1Click() {
  context_.flow.RetryFromLevelOne();
}

TForm6::TForm6(platform::Host& host, game::Context& context)
    : ResultForm(host, "Form6", context, DrawLevelComplete) {
  Image1.OnClick = [this] { Image1Click(); };
}

// Straight into the battle of the next level.
void TForm6::Image1Click() {
  context_.flow.GoToNextLevel();
}

}  // namespace talvek::results
