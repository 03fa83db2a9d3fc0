#pragma once

namespace talvek::app {
struct Game;
}

namespace talvek::battle {

// One battle tick: advances the whole battle by one step and paints one frame.
void Tick(app::Game& game);

}  // namespace talvek::battle
