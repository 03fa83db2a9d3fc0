/*
 * Binds the services, state and windows that the screens share by reference, so each must outlive
 * the context; the surface is built on the same typeface.
 */
#include "game/context.h"

namespace talvek::game {

Context::Context(platform::Host& host, render::Typeface& typeface, assets::PictureStore& pictures,
                 battle::GameState& state, SoundChannels& title, platform::ScreenForm& battle,
                 ScreenFlow& flow)
    : host(host),
      typeface(typeface),
      pictures(pictures),
      FrameSurface(typeface),
      state(state),
      Form1(title),
      Form4(battle),
      flow(flow) {}

}  // namespace talvek::game
