#pragma once

#include <string>

#include "platform/form.h"

namespace talvek::game {
struct Context;
}

namespace talvek::results {

// What the two result screens share: each tick paints the black background, the screen's own
// picture, the line that says where the run stands and, once the screen has shown for a while,
// the hint to move on; Escape or the window manager's close leaves for the title.
class ResultForm : public platform::ScreenForm {
 public:
  static constexpr int kInterval = 20;

  void Timer1Timer();
  void CloseRequest() override;

 protected:
  // The guarded drawing of the screen's own picture, after the black background.
  using Picture = void (*)(game::Context& context, const platform::Form& form);

  ResultForm(platform::Host& host, std::string caption, game::Context& context, Picture picture);

  game::Context& context_;

 private:
  Picture picture_;
  int shownMs_ = 0;
};

// The defeat screen; a click retries from level 1 through the intro.
class TForm5 final : public ResultForm {
 public:
  TForm5(platform::Host& host, game::Context& context);

  void Image1Click();
};

// The level-complete screen; a click goes straight into the battle of the next level, and
// after the last level into a new game.
class TForm6 final : public ResultForm {
 public:
  TForm6(platform::Host& host, game::Context& context);

  void Image1Click();
};

}  // namespace talvek::results
