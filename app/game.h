#pragma once

#include <string>
#include <vector>

#include "app/hint.h"
#include "app/store_form.h"
#include "app/title_form.h"
#include "app/volume.h"
#include "assets/pictures.h"
#include "battle/battle_form.h"
#include "battle/state.h"
#include "intro/intro_form.h"
#include "platform/host.h"
#include "render/frame_surface.h"
#include "render/random.h"
#include "render/text.h"
#include "results/result_forms.h"

namespace talvek::app {

// Everything the screens share: the services they draw and sound with, the one game state,
// and the six windows, created in this order at start-up. Creating Form1 opens the sound
// channels, so a sound file that cannot be opened ends start-up before any window shows.
struct Game {
  Game(platform::Host& host, render::Typeface& typeface, assets::PictureStore& pictures);

  platform::Host& host;
  render::Typeface& typeface;
  assets::PictureStore& pictures;
  render::FrameSurface FrameSurface;
  // The screen whose tick last began a frame: the picture that the surface still holds.
  const platform::Form* framePainter = nullptr;
  render::RandomGenerator random;
  battle::GameState state;
  Volumes volumes;
  MoveOnHint hint;
  // The pause screen's controls card, one line per action: its keys, and its controller
  // buttons, shown while a controller is connected. No card when empty.
  struct ControlsLine {
    std::string keys;     // "guns: F1"
    std::string buttons;  // "a"
  };
  std::vector<ControlsLine> controlsCard;
  int controllersConnected = 0;

  TForm1 Form1;
  intro::TForm2 Form2;
  TForm3 Form3;
  battle::TForm4 Form4;
  results::TForm5 Form5;
  results::TForm6 Form6;
};

}  // namespace talvek::app
