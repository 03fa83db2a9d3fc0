#pragma once

#include "platform/form.h"

namespace talvek::game {
struct Context;
}

namespace talvek::battle {

// The battle screen. Its timer runs the battle tick, 30 ms at start-up and 100 ms in the slow
// mode; a click on a module icon starts that module.
//
// A running battle can be paused: its timer stops, every sound channel holds where it is, and
// the last battle picture stays up dimmed under "Paused". Nothing of the battle moves until
// the player resumes it; leaving for the title is still open.
class TForm4 : public platform::ScreenForm {
 public:
  static constexpr int kInterval = 30;

  TForm4(platform::Host& host, game::Context& context);

  void Timer1Timer();
  void Image1Click();

  // The platform sends pause requests (P, the Pause key, a controller's start) here.
  bool Pausable() const override { return true; }
  // Pauses a running battle, or resumes a paused one.
  void PauseRequest() override;
  // Pauses a running battle; coming back to the window leaves it paused.
  void FocusLost() override;
  // Escape or the window manager's close, paused or not: leaves for the title.
  void CloseRequest() override;

  bool Paused() const { return paused_; }
  // Ends a pause without running the battle on: the sound channels are let go again (stop
  // first what must not sound on); the timer stays stopped.
  void ForgetPause();

 private:
  void Pause();
  void Resume();

  game::Context& context_;
  bool paused_ = false;
};

}  // namespace talvek::battle
