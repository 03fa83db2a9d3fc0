#include "app/game.h"

namespace talvek::app {

Game::Game(platform::Host& host, render::Typeface& typeface, assets::PictureStore& pictures)
    : host(host),
      typeface(typeface),
      pictures(pictures),
      FrameSurface(typeface),
      Form1(*this),
      Form2(*this),
      Form3(host),
      Form4(*this),
      Form5(*this),
      Form6(*this) {
  Form1.SetMainForm();
  Form1.Image4.Picture = &pictures.Get("Form1.Image4");
  PrepareOverlay(typeface);
}

}  // namespace talvek::app
