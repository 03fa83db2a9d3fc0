#pragma once

#include <cstdint>

struct SDL_Window;

namespace talvek::sdl::testing {

// The pixel the X server holds at (x, y) of an SDL window on X11, as 0xRRGGBB. Kept apart
// from the tests so that Xlib's macros stay out of GoogleTest's headers.
std::uint32_t WindowPixel(SDL_Window* window, int x, int y);

}  // namespace talvek::sdl::testing
