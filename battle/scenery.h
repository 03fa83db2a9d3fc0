#pragma once

#include <string_view>

#include "battle/state.h"

namespace talvek::game {
struct Context;
}

namespace talvek::battle {

// The backdrop strip that scrolls behind every battle, held only while a game is under way.
inline constexpr std::string_view kBackdrop = "Form4.Image2";

// The row a dust particle takes when a new game scatters it and whenever it respawns: at least
// one row below the top band, drawn from the battle window's width, not its height. On a wide
// window a particle may so lie below the visible area, hidden until its next pass.
Int DustRow(game::Context& context);

}  // namespace talvek::battle
