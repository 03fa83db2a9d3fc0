#pragma once

#include "assets/pictures.h"
#include "game/controls.h"
#include "game/run_standing.h"
#include "game/screen_flow.h"
#include "game/sound_channels.h"
#include "game/volumes.h"
#include "platform/form.h"
#include "platform/host.h"
#include "render/frame_surface.h"
#include "render/random.h"
#include "render/text.h"

namespace talvek::battle {
struct GameState;
}

namespace talvek::game {

// Everything the screens share: the services they draw and sound with, the one battle state,
// the windows they reach beyond their own, and the screen flow they hand over to. The state
// and the windows belong to the game at the top of the layer, which also implements the flow;
// here they are known by reference, so that this folder builds on none of the screens.
struct Context {
  Context(platform::Host& host, render::Typeface& typeface, assets::PictureStore& pictures,
          battle::GameState& state, SoundChannels& title, platform::ScreenForm& battle,
          ScreenFlow& flow);

  platform::Host& host;
  render::Typeface& typeface;
  assets::PictureStore& pictures;
  render::FrameSurface FrameSurface;
  // The screen whose tick last began a frame: the picture that the surface still holds.
  const platform::Form* framePainter = nullptr;
  render::RandomGenerator random;
  battle::GameState& state;
  Volumes volumes;
  RunStandingLine runStanding;
  // What the screens tell of the controls (the hint, the pause screen's line and card), in
  // the words of the keyboard and of a controller: those of the default bindings until the
  // game is told the bindings in force.
  ControlsWords controls = WordsFor(platform::Bindings::Defaults());
  int controllersConnected = 0;
  // Whether the player's last input came from a controller: the screens then name its buttons.
  bool controllerInUse = false;

  // The title window, as the other screens reach it: the owner of the sound channels.
  SoundChannels& Form1;
  // The battle screen, whose client size and timer the battle phases read.
  platform::ScreenForm& Form4;
  ScreenFlow& flow;
};

}  // namespace talvek::game
