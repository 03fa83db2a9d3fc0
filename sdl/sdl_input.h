#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/events.h"
#include "platform/key_state.h"
#include "platform/keys.h"
#include "platform/settings/bindings.h"
#include "render/frame_surface.h"

union SDL_Event;
struct _SDL_GameController;

namespace talvek::sdl {

class SdlVideo;

// What the translation of a window-system event needs to know of the host's windows.
struct InputContext {
  std::uint32_t titleWindow = 0;  // SDL window id of the title window; 0 while there is none
  int titleForm = -1;             // form index of the title dialog
  int topScreen = -1;             // form index of the play screen on top; -1 when none is shown
  bool topPauses = false;         // the screen on top is the one that pauses (the battle)
};

// The keyboard, the mouse and game controllers on SDL: the key states that the battle polls,
// the cursor, and the translation of SDL's events into the game's events.
//
// The battle's keys are held while a bound keyboard key or a bound button of any controller
// is down; the left stick beyond its dead zone holds the cursor keys as the d-pad does. The
// state is the one the message loop has taken from the window system, which it does before
// every timer it runs; taps follow KeyState. A controller unplugged, or the keyboard focus
// lost (SDL then releases every key), releases what it held.
//
// Keys and buttons bound to `next` are the click that moves on from the play screens other
// than the battle; one still held when the battle starts is no battle key until released.
//
// Controllers: on the battle a button bound to pause pauses it; the buttons of pause and speed
// pressed together leave, on any play screen. On the title window the buttons bound to the
// cursor keys move the focus between the buttons and those bound to F1 to F4 press it.
class SdlInput {
 public:
  // Opens SDL's game-controller layer; without it the game plays with the keyboard alone.
  SdlInput();
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  void Bind(const platform::Bindings& bindings);

  bool KeyDown(platform::Key key) const { return keys_.Down(key); }
  const platform::KeyState& Keys() const { return keys_; }
  // A play screen's tick has run (taps expire).
  void ScreenTickEnded() { keys_.ScreenTickEnded(); }
  // The cursor's position relative to the play window's client origin, in game pixels: on the
  // full-screen window of the main display that is its position on the screen, and a click on
  // a module icon finds the icon in a window or on another display as well.
  render::Point CursorPos(const SdlVideo& video) const;

  // The game event that an SDL event makes, if any; every event also updates the held keys.
  // Mouse positions become logical client pixels of their window.
  std::optional<platform::GameEvent> Translate(const SDL_Event& event, const InputContext& context,
                                               const SdlVideo& video);

  // The action that a key press or a button press stands for, on any window: for the keys that
  // the host handles itself (the window mode).
  std::optional<platform::Action> PressedAction(const SDL_Event& event) const;
  // On a play screen, the key or button bound to the window mode (F11), or Alt+Return: the
  // play window between full screen and a window.
  bool IsWindowModeToggle(const SDL_Event& event, const InputContext& context) const;

 private:
  struct Controller {
    _SDL_GameController* handle = nullptr;
    std::int32_t id = -1;  // SDL joystick instance id
    std::uint32_t buttons = 0;
    std::uint32_t latched = 0;  // held, but not for the battle (Held)
    int stickX = 0, stickY = 0;
  };

  void Open(int deviceIndex);
  void Close(std::int32_t id);
  Controller* Find(std::int32_t id);
  bool Held(platform::Action action) const;
  static bool Battle(const InputContext& c);
  bool LeaveChord(const Controller& controller, int button) const;
  void Withdraw(Controller& controller);
  void UpdateHeld();
  std::optional<platform::GameEvent> Command(platform::Action action, bool repeat,
                                             const InputContext& c) const;
  std::optional<platform::GameEvent> ButtonCommand(platform::Action action,
                                                   const InputContext& c) const;

  bool controllersOpen_ = false;
  platform::Bindings bindings_ = platform::Bindings::Defaults();
  std::bitset<512> pressedKeys_;  // by scancode
  std::bitset<512> latchedKeys_;  // pressed to move on: not held for the battle until released
  std::vector<Controller> controllers_;
  platform::KeyState keys_;
  int pressedScreen_ = -1;  // the screen on which the left button went down
};

}  // namespace talvek::sdl
