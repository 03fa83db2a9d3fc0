#pragma once

#include "app/runs.h"
#include "app/store_form.h"
#include "app/title_form.h"
#include "assets/pictures.h"
#include "battle/battle_form.h"
#include "battle/state.h"
#include "game/context.h"
#include "game/screen_flow.h"
#include "intro/intro_form.h"
#include "platform/host.h"
#include "render/text.h"
#include "results/result_forms.h"

namespace talvek::app {

struct Application;

// The six windows, created in this order at start-up. Creating Form1 opens the sound
// channels, so a sound file that cannot be opened ends start-up before any window shows.
struct Windows {
  Windows(platform::Host& host, render::Typeface& typeface, Application& application);

  TForm1 Form1;
  intro::TForm2 Form2;
  TForm3 Form3;
  battle::TForm4 Form4;
  results::TForm5 Form5;
  results::TForm6 Form6;
};

// The application: the six windows, the one battle state, the context that the screens share,
// and the screen flow between the windows (app/transitions.cpp). The windows come first, so
// that the context is made with them; the screens keep the context, and use it only once the
// application is made.
struct Application final : Windows, game::Context, private game::ScreenFlow {
  Application(platform::Host& host, render::Typeface& typeface, assets::PictureStore& pictures);

  // The context knows the title window and the battle screen as the screens see them; here
  // they are the windows themselves.
  using Windows::Form1;
  using Windows::Form4;

  // The battle state itself, which the screens reach as the context's `state`.
  battle::GameState battleState;
  // The runs of this game, followed by the screen flow.
  Runs runs;

 private:
  void EnterBattle() override;
  void ShowLevelComplete() override;
  void ShowDefeat() override;
  void RetryFromLevelOne() override;
  void GoToNextLevel() override;
  void LeaveForTitle() override;
  std::optional<platform::RunStanding> SettleRun() override;
};

}  // namespace talvek::app
