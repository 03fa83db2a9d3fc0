#pragma once

namespace talvek::app {

struct Game;

// The two ends of a battle, run inside the battle tick; the rest of that tick still runs and
// paints into the battle window, which is hidden by then. A tick that destroys both ships
// runs both, and the defeat screen, shown last, lies on top.
void ShowLevelComplete(Game& game);  // the boss is destroyed
void ShowDefeat(Game& game);         // the player's ship is destroyed

}  // namespace talvek::app
