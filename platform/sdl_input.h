#pragma once

#include <cstdint>
#include <optional>

#include "platform/events.h"
#include "platform/keys.h"
#include "render/frame_surface.h"

union SDL_Event;

namespace talvek::platform {

class SdlVideo;

// What the translation of a window-system event needs to know of the host's windows.
struct InputContext {
  std::uint32_t titleWindow = 0;  // SDL window id of the title window; 0 while there is none
  int titleForm = -1;             // form index of the title dialog
  int topScreen = -1;             // form index of the play screen on top; -1 when none is shown
};

// The keyboard and the mouse on SDL: the key states that the battle polls, the cursor, and
// the translation of SDL's events into the game's events.
class SdlInput {
 public:
  // Whether the key is held down at the moment of the call, not as of the last event handled.
  bool KeyDown(Key key);
  // The cursor's position on the screen, in game pixels.
  render::Point CursorPos(int scale) const;

  // The game event that an SDL event makes, if any.
  std::optional<GameEvent> Translate(const SDL_Event& event, const InputContext& context,
                                     const SdlVideo& video);

 private:
  int pressedScreen_ = -1;  // the screen on which the left button went down
};

}  // namespace talvek::platform
