/*
 * Asks the X server itself for a window's pixel, and can hold that server up for a set time. The
 * hold works on a connection separate from the window's.
 */
#include "tests/sdl/x_readback.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

namespace talvek::sdl::testing {

std::uint32_t WindowPixel(SDL_Window* window, int x, int y) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0xffffffff;
  XImage* image =
      XGetImage(info.info.x11.display, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0xffffffff;
  // The mask keeps the 24 colour bits, so a pixel that was read can't equal the 0xffffffff
  // returned on failure.
  const auto pixel = static_cast<std::uint32_t>(XGetPixel(image, 0, 0) & 0xffffff);
  XDestroyImage(image);
  return pixel;
}

ServerHold::ServerHold(std::chrono::milliseconds forHowLong) {
  Display* display = XOpenDisplay(nullptr);
  display_ = display;
  if (!display) return;
  XGrabServer(display);
  // Waits for the server's answer, so the grab is in force before the constructor returns.
  XSync(display, False);
  release_ = std::thread([display, forHowLong] {
    std::this_thread::sleep_for(forHowLong);
    XUngrabServer(display);
    XSync(display, False);
  });
}

ServerHold::~ServerHold() {
  if (release_.joinable()) release_.join();
  if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

}  // namespace talvek::sdl::testing
