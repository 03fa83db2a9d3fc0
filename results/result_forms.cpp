#include "results/result_forms.h"

#include "app/frame_cycle.h"
#include "app/game.h"
#include "app/resets.h"
#include "app/transitions.h"
#include "results/defeat.h"
#include "results/level_complete.h"

namespace talvek::results {

namespace {
// Both result screens paint black rows over the whole client area, the bottom row included.
void DrawResultBackground(app::Game& game, const platform::Form& form) {
  app::ClearRows(game, form, 0, form.ClientHeight());
}

// The time a result screen has shown, from its first tick after a screen other than the two
// result screens (which both tick after a battle that destroyed both ships).
void CountShown(const app::Game& game, const platform::Form& form, int& shownMs) {
  const bool after = game.framePainter == &game.Form5 || game.framePainter == &game.Form6;
  shownMs = after ? shownMs + form.Timer1.Interval() : 0;
}

void DrawResultHint(app::Game& game, const platform::Form& form, int shownMs) {
  if (shownMs >= app::MoveOnHint::kResultDelayMs) app::DrawMoveOnHint(game, form);
}
}  // namespace

TForm5::TForm5(app::Game& game) : ScreenForm(game.host, "Form5", kInterval), game_(game) {
  Timer1.OnTimer = [this] { Timer1Timer(); };
  Image1.OnClick = [this] { Image1Click(); };
}

void TForm5::Timer1Timer() {
  StretchClickTarget();
  CountShown(game_, *this, shownMs_);
  app::BeginFrame(game_, *this);
  app::Guarded(game_, [this] {
    DrawResultBackground(game_, *this);
    DrawDefeat(game_, *this);
    DrawResultHint(game_, *this, shownMs_);
  });
  app::EndFrame(game_, *this);
}

// A retry: back to the intro, from level 1. Both result screens close, since a tick that
// destroyed both ships opened both.
void TForm5::Image1Click() {
  game_.Form2.Show();
  Timer1.Enabled(false);
  game_.Form2.Timer1.Enabled(true);
  Hide();
  game_.Form6.Hide();
  game_.Form6.Timer1.Enabled(false);
  app::RetryReset(game_);
}

TForm6::TForm6(app::Game& game) : ScreenForm(game.host, "Form6", kInterval), game_(game) {
  Timer1.OnTimer = [this] { Timer1Timer(); };
  Image1.OnClick = [this] { Image1Click(); };
}

void TForm6::Timer1Timer() {
  StretchClickTarget();
  CountShown(game_, *this, shownMs_);
  app::BeginFrame(game_, *this);
  app::Guarded(game_, [this] {
    DrawResultBackground(game_, *this);
    DrawLevelComplete(game_, *this);
    DrawResultHint(game_, *this, shownMs_);
  });
  app::EndFrame(game_, *this);
}

// The intro window is shown but its timer stays stopped: it lies black and still behind the
// battle, which is shown after it.
void TForm6::Image1Click() {
  game_.state.Level += 1;
  game_.Form2.Show();
  Timer1.Enabled(false);
  Hide();
  app::NextLevelReset(game_);
  game_.Form4.Timer1.Enabled(true);
  game_.Form5.Timer1.Enabled(false);
  game_.Form2.Timer1.Enabled(false);
  game_.Form4.Show();
  game_.Form5.Hide();
}

void TForm5::CloseRequest() {
  app::LeaveForTitle(game_);
}

void TForm6::CloseRequest() {
  app::LeaveForTitle(game_);
}

}  // namespace talvek::results
