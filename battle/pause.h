#pragma once

namespace talvek::game {
struct Context;
}

namespace talvek::battle {

inline constexpr const char* kPausedText = "Paused";
inline constexpr const char* kPausedHint = "P to resume, Escape for the title";

// The picture of a paused battle on the frame surface: the last battle frame dimmed with its
// head-up display drawn again over it as bright as in play, or black if the battle has not
// painted one since it came up; "Paused" in large white letters and the keys below it on a plate in
// the middle, and below the plate the controls card (Context::controlsCard).
void DrawPausePicture(game::Context& context);

}  // namespace talvek::battle
