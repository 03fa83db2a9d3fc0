/*
 * Constructs the six windows around one shared Game, then finishes the set-up that needs them to
 * exist.
 */
#include "app/game.h"

namespace talvek::app {

Windows::Windows(platform::Host& host, render::Typeface& typeface, Game& game)
    : Form1(host, typeface, game),
      Form2(host, game),
      Form3(host),
      Form4(host, game),
      Form5(host, game),
      Form6(host, game) {}

Game::Game(platform::Host& host, render::Typeface& typeface, assets::PictureStore& pictures)
    : Windows(host, typeface, *this),
      Context(host, typeface, pictures, state, Form1, Form4, *this) {
  Form1.SetMainForm();
  // The image holds a pointer into the store, so `pictures` must outlive its use.
  Form1.Image4.Picture = &pictures.Get("Form1.Image4");
  game::PrepareOverlay(typeface);
}

}  // namespace talvek::app
