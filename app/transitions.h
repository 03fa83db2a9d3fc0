#pragma once

namespace talvek::app {

struct Game;

// The two ends of a battle, run inside the battle tick; the rest of that tick still runs and
// paints into the battle window, which is hidden by then. A tick that destroys both ships
// runs both, and the defeat screen, shown last, lies on top.
void ShowLevelComplete(Game& game);  // the boss is destroyed
void ShowDefeat(Game& game);         // the player's ship is destroyed

// Escape or the window manager's close on any play screen leaves for the title: every play
// screen is hidden with its timer stopped and every sound channel stops, music and effects,
// so the title is silent; the title watchdog then brings the title window back. The next
// Start goes on with what was left: a battle in progress resumes (through the intro, as every
// Start does). A decided battle is settled as its screen's click would settle it, only
// without showing a screen: a defeat by the retry reset, a won level by the step to the next
// level (and after the last one the new game). So no Start ever enters a battle already won
// or lost. The title music that such a reset restarts is only rewound, for Start to play.
void LeaveForTitle(Game& game);

}  // namespace talvek::app
