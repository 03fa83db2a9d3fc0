#pragma once

namespace talvek::app {

struct Application;

// The screen flow: every change of screen, each with its steps in the order in which they run.
// The windows' handlers call these for every change of screen (the screens below app/ through
// the context's flow); the only other start or stop of a screen's timer is a battle's pause.
// Of the four play screens only the one the player sees has its timer running, except after a
// battle tick that destroyed both ships.

// Start (T2): the title music plays on from where it is, and the intro opens. The start reset
// runs after the intro window is shown, so it reads the intro's full-screen client size.
void StartGame(Application& application);
// Exit (T3): closing the main window ends the application.
void ExitGame(Application& application);
// The click on the intro (T4): the battle begins with the state that the last reset left.
void EnterBattle(Application& application);

// The two ends of a battle (T5, T6), run inside the battle tick; the rest of that tick still
// runs and paints into the battle window, which is hidden by then. A tick that destroys both
// ships runs both, and the defeat screen, shown last, lies on top.
void ShowLevelComplete(Application& application);  // the boss is destroyed
void ShowDefeat(Application& application);         // the player's ship is destroyed

// The click on the defeat screen (T7): a retry, back to the intro, from level 1. Both result
// screens close, since a tick that destroyed both ships opened both.
void RetryFromLevelOne(Application& application);
// The click on the level-complete screen (T8, and T9 after the last level): straight into the
// battle of the next level. The intro window is shown but its timer stays stopped: it lies
// black and still behind the battle, which is shown after it.
void GoToNextLevel(Application& application);

// The title watchdog (T10): whenever no screen is shown, the title comes back. The sprite
// store is never shown and does not count.
void ShowTitleIfNoScreen(Application& application);

// Escape or the window manager's close on any play screen leaves for the title: every play
// screen is hidden with its timer stopped and every sound channel stops, music and effects,
// so the title is silent; the title watchdog then brings the title window back. The next
// Start goes on with what was left: a battle in progress resumes (through the intro, as every
// Start does). A decided battle is settled as its screen's click would settle it, only
// without showing a screen: a defeat by the retry reset, a won level by the step to the next
// level (and after the last one the new game). So no Start ever enters a battle already won
// or lost. The title music that such a reset restarts is only rewound, for Start to play.
void LeaveForTitle(Application& application);

}  // namespace talvek::app
