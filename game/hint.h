#pragma once

#include "platform/form.h"

namespace talvek::game {

struct Context;

// The line that tells a new player how to leave a screen that waits for a click, in the words
// of the device the player uses (ControlsWords::moveOn): on the intro a while after it starts,
// on the result screens a while after they show.
struct MoveOnHint {
  static constexpr int kIntroDelayMs = 5000;
  static constexpr int kResultDelayMs = 2000;
};

// Draws the hint white in a black outline, centred across `centreX`, its line's top at `top`.
void DrawMoveOnHintAt(Context& context, int centreX, int top);
// The width and the height of the hint's line, in the words it has now.
int MoveOnHintWidth(Context& context);
int MoveOnHintHeight(Context& context);
// Draws the hint near the bottom centre of the form.
void DrawMoveOnHint(Context& context, const platform::Form& form);

}  // namespace talvek::game
