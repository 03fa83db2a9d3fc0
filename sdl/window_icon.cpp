#include "sdl/window_icon.h"

#include <SDL.h>

#include <cmath>
#include <cstddef>

// The raw icon that artgen draws (window_icon.rgba), laid out by the build's window_icon.S:
// rows of R, G, B and straight-alpha bytes, a square.
extern "C" const unsigned char talvek_window_icon[];
extern "C" const unsigned char talvek_window_icon_end[];

namespace talvek::sdl {

void SetWindowIcon(SDL_Window* window) {
  const auto bytes = static_cast<std::size_t>(talvek_window_icon_end - talvek_window_icon);
  const int side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(bytes / 4))));
  if (side <= 0 || static_cast<std::size_t>(side) * side * 4 != bytes) return;
  // SDL copies the pixels into the window's property; the surface only lends them.
  SDL_Surface* icon =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(talvek_window_icon), side, side,
                                         32, side * 4, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace talvek::sdl
