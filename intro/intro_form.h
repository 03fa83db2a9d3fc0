#pragma once

#include "platform/form.h"

namespace talvek::game {
struct Context;
}

namespace talvek::intro {

// The intro screen, shown when a game starts and after every retry; a click starts the battle.
class TForm2 : public platform::ScreenForm {
 public:
  static constexpr int kInterval = 25;

  TForm2(platform::Host& host, game::Context& context);

  void Timer1Timer();
  void Image1Click();
  // Escape or the window manager's close: leaves for the title.
  void CloseRequest() override;

 private:
  game::Context& game_;
};

}  // namespace talvek::intro
