#pragma once

#include <cstdint>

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
  game::Context& context_;
  // How long this run of the intro's timer has ticked, from its first tick.
  int shownMs_ = 0;
  std::uint32_t starts_ = 0;
};

}  // namespace talvek::intro
