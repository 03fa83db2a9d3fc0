#pragma once

#include "render/frame_surface.h"

namespace talvek::game {
struct Context;
}

namespace talvek::battle {

struct GameState;

// The talvek's three modules. They share one capacitor, and each runs a fixed cycle before it
// can be started again. In the order of their icons, left to right.
enum class Module { Guns, Repairer, Afterburner };

// Starts the module if it is ready and the capacitor can bear its cost; returns whether it
// started. The keys of the tick and the icon clicks between ticks start modules only here.
bool StartModule(GameState& s, Module module);

// A click at `at`, in the battle window's client coordinates: starts the module whose icon's
// inside it hits. The window is maximised and borderless, so screen and client coordinates
// agree. The change shows from the next tick on.
void ClickModuleIcon(game::Context& context, render::Point at);

}  // namespace talvek::battle
