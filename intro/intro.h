#pragma once

#include "platform/form.h"

namespace talvek::game {
struct Context;
}

namespace talvek::intro {

// The guarded drawing of one intro tick: backdrop and pan, exhaust, credits, bands, ship,
// streaks and logos.
void DrawIntro(game::Context& game, const platform::Form& form);

}  // namespace talvek::intro
