#pragma once

#include "platform/form.h"

namespace talvek::game {
struct Context;
}

namespace talvek::results {

// The defeat screen; a click retries from level 1 through the intro.
class TForm5 : public platform::ScreenForm {
 public:
  static constexpr int kInterval = 20;

  TForm5(platform::Host& host, game::Context& context);

  void Timer1Timer();
  void Image1Click();
  // Escape or the window manager's close: leaves for the title.
  void CloseRequest() override;

 private:
  game::Context& game_;
  int shownMs_ = 0;
};

// The level-complete screen; a click goes straight into the battle of the next level, and
// after the last level into a new game.
class TForm6 : public platform::ScreenForm {
 public:
  static constexpr int kInterval = 20;

  TForm6(platform::Host& host, game::Context& context);

  void Timer1Timer();
  void Image1Click();
  // Escape or the window manager's close: leaves for the title.
  void CloseRequest() override;

 private:
  game::Context& game_;
  int shownMs_ = 0;
};

}  // namespace talvek::results
