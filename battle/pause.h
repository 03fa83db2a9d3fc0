#pragma once

namespace talvek::game {
struct Context;
}

namespace talvek::battle {

inline constexpr const char* kPausedText = "Paused";

// The picture of a paused battle on the frame surface: the last battle frame dimmed with its
// head-up display drawn again over it as bright as in play, or black if the battle has not
// painted one since it came up; on a plate in the middle, clear of the head-up display,
// "Paused" in large white letters, the line that tells how to resume or leave, and the card
// of every action with its keys, or its buttons while the player uses a controller.
void DrawPausePicture(game::Context& context);

}  // namespace talvek::battle
