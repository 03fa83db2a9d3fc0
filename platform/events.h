#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace talvek::platform {

// One thing the platform hands the game besides the answers to its questions (the time of
// day, the key states, the cursor): a timer that is due, a click, a close request, input for
// the title dialog, a new client size, a pause, a volume step, a lost focus, a controller, the
// device in use. Each event runs at most one handler, to its end, before the next. The live
// loop makes them from the window system's events and the timers; a replay reads the same
// sequence back, so the game cannot tell the two apart.
struct GameEvent {
  enum class Kind : std::uint8_t {
    Timer,         // the form's Timer1 is due
    Click,         // a left click (press and release) at (x, y) on a play screen
    CloseRequest,  // Escape on a play screen, or the window manager's close button
    MouseDown,     // the title dialog's left mouse button at (x, y)
    MouseUp,
    MouseMove,
    Wheel,        // the title dialog's mouse wheel at (x, y), by `value` notches
    DialogKey,    // a key for the title dialog; `value` is a DialogKey
    TextInput,    // text typed into the title dialog, in `text` (UTF-8, NUL-padded)
    ClientSize,   // the form's client area is now x by y pixels
    Pause,        // pause or resume the battle (P, the Pause key, a controller's start)
    Volume,       // a volume step for the sound channels' owner: SoundRole `x`, `value` steps
    FocusLost,    // the play window lost the keyboard focus; for the play screen on top
    Controllers,  // a game controller came or went; `value` are connected; for the title window
    DialogKeyUp,  // a key for the title dialog let go; `value` is a DialogKey
    InputDevice,  // the player's input now comes from a controller (`value` 1) or the keyboard
                  // and mouse (0); for the title window
  };

  Kind kind = Kind::Timer;
  std::uint8_t form = 0;  // the form's index in creation order: 0 is Form1
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t value = 0;
  std::array<char, 32> text{};

  // How many kinds there are: a journal refuses a kind it does not know. Name the last kind.
  static constexpr int kKinds = static_cast<int>(Kind::InputDevice) + 1;

  static GameEvent Make(Kind kind, int form, int x = 0, int y = 0, int value = 0) {
    GameEvent e;
    e.kind = kind;
    e.form = static_cast<std::uint8_t>(form);
    e.x = x;
    e.y = y;
    e.value = value;
    return e;
  }

  std::string_view Text() const;
  // Stores up to 31 bytes of utf8, cut at a character boundary.
  void SetText(std::string_view utf8);
};

}  // namespace talvek::platform
