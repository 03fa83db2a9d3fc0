#pragma once

#include <chrono>
#include <cstdint>
#include <thread>

struct SDL_Window;

namespace talvek::sdl::testing {

// The pixel the X server holds at (x, y) of an SDL window on X11, as 0xRRGGBB. Kept apart
// from the tests so that Xlib's macros stay out of GoogleTest's headers.
std::uint32_t WindowPixel(SDL_Window* window, int x, int y);

// The X server held up, as a busy machine holds it up: from construction, a connection of its
// own grabs the server, which then serves no other connection's requests until the grab is let
// go of, a given time later, from a thread of its own.
class ServerHold {
 public:
  explicit ServerHold(std::chrono::milliseconds forHowLong);
  ~ServerHold();  // waits for the hold to end
  ServerHold(const ServerHold&) = delete;
  ServerHold& operator=(const ServerHold&) = delete;

 private:
  void* display_ = nullptr;
  std::thread release_;
};

}  // namespace talvek::sdl::testing
