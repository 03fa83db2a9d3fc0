#pragma once

#include "platform/form.h"

namespace talvek::app {
struct Game;
}

namespace talvek::intro {

// The intro screen, shown when a game starts and after every retry; a click starts the battle.
class TForm2 : public platform::ScreenForm {
 public:
  static constexpr int kInterval = 25;

  TForm2(platform::Host& host, app::Game& game);

  void Timer1Timer();
  void Image1Click();
  // Escape or the window manager's close: leaves for the title.
  void CloseRequest() override;

 private:
  app::Game& game_;
};

}  // namespace talvek::intro
