#pragma once

struct SDL_Window;

namespace talvek::sdl {

// Gives the window the game's icon, embedded in the executable, for the desktop's task bar and
// window switcher. A window that cannot take it goes without; nothing else depends on it.
void SetWindowIcon(SDL_Window* window);

}  // namespace talvek::sdl
