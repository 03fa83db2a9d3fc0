#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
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
  std::uint32_t focusWindow = 0;  // SDL window id of the window with the keyboard focus, or 0
  int titleForm = -1;             // form index of the title dialog
  int topScreen = -1;             // form index of the play screen on top; -1 when none is shown
  bool topPauses = false;         // the screen on top is the one that pauses (the battle)
};

// The game events that the input makes at one moment, in the order they are to be delivered:
// at most the device in use changing, then a command.
class InputEvents {
 public:
  void Add(const platform::GameEvent& event) { events_[count_++] = event; }
  void Add(const std::optional<platform::GameEvent>& event) {
    if (event) Add(*event);
  }
  const platform::GameEvent* begin() const { return events_.data(); }
  const platform::GameEvent* end() const { return events_.data() + count_; }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }

 private:
  std::array<platform::GameEvent, 2> events_{};
  std::size_t count_ = 0;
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
// than the battle; one still held when the battle starts is no battle key until released. Key
// repeats never move on. On the title window Return and Space press the focused button as they
// are let go (Button), and only while the title window still has the keyboard focus: SDL lets
// go of every key it holds when the focus leaves, which no player did.
//
// Controllers: on the battle a button bound to pause pauses it; the buttons of pause and speed
// pressed together leave, on any play screen, in either order and up to kChordMs apart. So on a
// play screen either of the two does nothing until that time has passed or it is let go,
// whichever comes first, and then what it does alone (the speed, the pause, moving on); pressed
// together they leave and neither does anything else. On the title window the buttons bound to
// the cursor keys move the focus between the buttons and those bound to F1 to F4 press it.
//
// Every key, mouse button or controller button pressed, and the stick beyond its dead zone,
// tells the game which device the player uses, when that changes.
class SdlInput {
 public:
  static constexpr int kChordMs = 300;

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

  // The game events that an SDL event makes; every event also updates the held keys. Mouse
  // positions become logical client pixels of their window.
  InputEvents Translate(const SDL_Event& event, const InputContext& context, const SdlVideo& video);
  // What a chord's button held back does once its time has passed (the message loop asks
  // before every timer it runs), and how many milliseconds until the next such time (-1 when
  // nothing is held back).
  InputEvents Due(const InputContext& context);
  std::int64_t MsUntilDue() const;
  // The clock the chord's time is measured on, in milliseconds: SDL's own unless told.
  void UseClock(std::function<std::int64_t()> clock) { clock_ = std::move(clock); }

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
    int heldBack = -1;  // a button of the chord pressed alone, not acted on yet
    std::int64_t heldBackAt = 0;
  };

  void Open(int deviceIndex);
  void Close(std::int32_t id);
  Controller* Find(std::int32_t id);
  bool Held(platform::Action action) const;
  static bool Battle(const InputContext& c);
  bool InChord(int button) const;
  bool LeaveChord(const Controller& controller, int button) const;
  void ControllerButton(Controller& controller, int button, bool down, const InputContext& c,
                        InputEvents& events);
  void ActAlone(Controller& controller, int button, bool released, const InputContext& c,
                InputEvents& events);
  void NoteDevice(bool controller, const InputContext& c, InputEvents& events);
  InputEvents Key(const SDL_Event& event, const InputContext& c);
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
  bool controllerInUse_ = false;
  std::function<std::int64_t()> clock_;
};

}  // namespace talvek::sdl
