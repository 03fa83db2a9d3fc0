#pragma once

#include <cstddef>

#include "platform/form.h"

namespace talvek::game {
struct Context;
}
namespace talvek::battle {
struct GameState;
}

namespace talvek::intro {

// The guarded drawing of one intro tick: backdrop and pan, exhaust, credits, bands, ship,
// streaks and logos.
void DrawIntro(game::Context& context, const platform::Form& form);

// Puts exhaust particle i back at its spawn point, new and with a new speed, one draw of the
// generator. The intro respawns a particle so, and every reset spawns them all anew.
void SpawnExhaustParticle(game::Context& context, std::size_t i);

// The hint to move on, in the bottom band left of the second logo, clear of it.
void DrawIntroHint(game::Context& context, const platform::Form& form);

}  // namespace talvek::intro
