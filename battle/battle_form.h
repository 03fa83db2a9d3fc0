#pragma once

#include "platform/form.h"

namespace talvek::app {
struct Game;
}

namespace talvek::battle {

// The battle screen. Its timer runs the battle tick, 30 ms at start-up and 100 ms in the slow
// mode; a click on a module icon starts that module.
class TForm4 : public platform::ScreenForm {
 public:
  static constexpr int kInterval = 30;

  explicit TForm4(app::Game& game);

  void Timer1Timer();
  void Image1Click();
  bool Pausable() const override { return true; }
  // Escape or the window manager's close: leaves for the title.
  void CloseRequest() override;

 private:
  app::Game& game_;
};

}  // namespace talvek::battle
