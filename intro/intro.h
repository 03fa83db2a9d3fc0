#pragma once

#include "platform/form.h"

namespace talvek::app {
struct Game;
}
namespace talvek::battle {
struct GameState;
}

namespace talvek::intro {

// The guarded drawing of one intro tick: backdrop and pan, exhaust, credits, bands, ship,
// streaks and logos.
void DrawIntro(app::Game& game, const platform::Form& form);

// Whether the credits have risen to their end and stay there.
bool CreditsStopped(const battle::GameState& s);

}  // namespace talvek::intro
