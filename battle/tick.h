#pragma once

namespace talvek::game {
struct Context;
}

namespace talvek::battle {

// One battle tick: advances the whole battle by one step and paints one frame.
void Tick(game::Context& context);

}  // namespace talvek::battle
