#include "app/application.h"

#include <utility>

namespace talvek::app {

Windows::Windows(platform::Host& host, render::Typeface& typeface, Application& application)
    : Form1(host, typeface, application),
      Form2(host, application),
      Form3(host),
      Form4(host, application),
      Form5(host, application),
      Form6(host, application) {}

Application::Application(platform::Host& host, render::Typeface& typeface,
                         assets::PictureStore& pictures)
    : Windows(host, typeface, *this),
      Context(host, typeface, pictures, battleState, Form1, Form4, *this),
      runs(host) {
  Form1.SetMainForm();
  // A run's playing time is the time its battle ticks, at the battle timer's interval, so that
  // a replay of the run finds the same.
  Form4.Timer1.OnTimer = [this, tick = std::move(Form4.Timer1.OnTimer)] {
    runs.BattleTick(Form4.Timer1.Interval());
    tick();
  };
  Form1.Image4.Picture = &pictures.Get("Form1.Image4");
  game::PrepareOverlay(typeface);
}

}  // namespace talvek::app
