#pragma once

#include <optional>

#include "platform/run_summary.h"

namespace talvek::game {

// The screen flow's entry points that the screens call from their handlers. Every transition,
// with its steps in their order, is spelled once where the flow is implemented, at the top of
// the game layer, which knows every window.
class ScreenFlow {
 public:
  // The click on the intro: the battle begins.
  virtual void EnterBattle() = 0;
  // The two ends of a battle, run inside the battle tick; the rest of that tick still runs and
  // paints into the battle window, which is hidden by then.
  virtual void ShowLevelComplete() = 0;  // the boss is destroyed
  virtual void ShowDefeat() = 0;         // the player's ship is destroyed
  // The click on the defeat screen: back to the intro, from level 1.
  virtual void RetryFromLevelOne() = 0;
  // The click on the level-complete screen: the battle of the next level, or a new game.
  virtual void GoToNextLevel() = 0;
  // Escape or the window manager's close on any play screen.
  virtual void LeaveForTitle() = 0;
  // A result screen that shows the end of a run settles the run once it has decided what the
  // run earned: where the run stands among the player's best, when a table of them is kept.
  // None on a screen that ends no run.
  virtual std::optional<platform::RunStanding> SettleRun() = 0;

 protected:
  ~ScreenFlow() = default;
};

}  // namespace talvek::game
