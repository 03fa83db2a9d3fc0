/*
 * Turns SDL's keyboard, mouse and controller events into game events, and keeps the state of the
 * keys the battle polls. Translate takes one event with the caller's InputContext, which says
 * whether the title form or the top play screen is addressed, and passes keys to Key and
 * controller buttons to ControllerButton. Pressed keys, button masks and stick positions are
 * stored raw; Held derives an action's state from them, leaving out latched and held-back input,
 * and UpdateHeld writes the results to keys_. A button that could begin the leaving chord waits
 * before it acts, so the caller also has to call Due once MsUntilDue has run out.
 */
#include "sdl/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/widgets/dialog.h"
#include "sdl/sdl_video.h"

namespace talvek::sdl {

// Held indexes the key tables with a bound scancode and no range check, so the tables have to span
// SDL's whole range.
static_assert(SDL_NUM_SCANCODES <= 512, "pressedKeys_ holds every scancode");
// Buttons are kept as bits of a 32-bit mask, and shifting 1u by 32 or more is undefined.
static_assert(SDL_CONTROLLER_BUTTON_MAX <= 32, "Controller::buttons holds every button");

namespace {

// The positive end of SDL's signed 16-bit axis range, which runs from -32768 to 32767; dead zones
// are percentages of it.
constexpr int kStickTravel = 32767;

// Works on the key symbol, which follows the keyboard layout, while the bindings go by scancode,
// the key's place. Shift matters to Tab alone and Ctrl to Home and End; elsewhere they are
// ignored. On false, out is left unset and must not be read.
bool DialogKeyOf(const SDL_KeyboardEvent& key, platform::DialogKey& out) {
  const bool shift = (key.keysym.mod & KMOD_SHIFT) != 0;
  const bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
  switch (key.keysym.sym) {
    case SDLK_TAB:
      out = shift ? platform::DialogKey::ShiftTab : platform::DialogKey::Tab;
      return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      out = platform::DialogKey::Return;
      return true;
    case SDLK_SPACE:
      out = platform::DialogKey::Space;
      return true;
    case SDLK_ESCAPE:
      out = platform::DialogKey::Escape;
      return true;
    case SDLK_LEFT:
      out = platform::DialogKey::Left;
      return true;
    case SDLK_RIGHT:
      out = platform::DialogKey::Right;
      return true;
    case SDLK_UP:
      out = platform::DialogKey::Up;
      return true;
    case SDLK_DOWN:
      out = platform::DialogKey::Down;
      return true;
    case SDLK_HOME:
      out = ctrl ? platform::DialogKey::CtrlHome : platform::DialogKey::Home;
      return true;
    case SDLK_END:
      out = ctrl ? platform::DialogKey::CtrlEnd : platform::DialogKey::End;
      return true;
    case SDLK_PAGEUP:
      out = platform::DialogKey::PageUp;
      return true;
    case SDLK_PAGEDOWN:
      out = platform::DialogKey::PageDown;
      return true;
    case SDLK_BACKSPACE:
      out = platform::DialogKey::Backspace;
      return true;
    case SDLK_DELETE:
      out = platform::DialogKey::Delete;
      return true;
    default:
      return false;
  }
}

// Volume changes are addressed to the title form even when a play screen is on top; without a
// title form there is no event. The role travels in the event's first number and the signed steps
// in its last.
std::optional<platform::GameEvent> VolumeEvent(const InputContext& c, platform::SoundRole role,
                                               int steps) {
  if (c.titleForm < 0) return std::nullopt;
  return platform::GameEvent::Make(platform::GameEvent::Kind::Volume, c.titleForm,
                                   static_cast<int>(role), 0, steps);
}

}  // namespace

// The clock counts milliseconds and is the one heldBackAt and kChordMs are measured on. A failed
// controller start is reported and play goes on, with controllersOpen_ left as it was so that the
// destructor does not undo an initialisation that never took place.
SdlInput::SdlInput() : clock_([] { return static_cast<std::int64_t>(SDL_GetTicks64()); }) {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    controllersOpen_ = true;
  } else {
    std::fprintf(stderr, "talvek: no game controllers (%s); playing with the keyboard\n",
                 SDL_GetError());
  }
}

SdlInput::~SdlInput() {
  // Handles are closed before the subsystem that owns them is shut down.
  for (Controller& c : controllers_) SDL_GameControllerClose(c.handle);
  if (controllersOpen_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::Bind(const platform::Bindings& bindings) {
  bindings_ = bindings;
  // A key that is already down may mean another action under the new bindings, so the polled state
  // is worked out again at once instead of at the next event.
  UpdateHeld();
}

render::Point SdlInput::CursorPos(const SdlVideo& video) const {
  int x = 0, y = 0;
  // The global position is in desktop coordinates and is known even while the pointer is outside
  // the play window. Taking off the window's origin gives a window position: 500 on a window that
  // starts at 200 is 300, which PlayLogical then maps to the screen's own units.
  SDL_GetGlobalMouseState(&x, &y);
  const render::Point origin = video.PlayOrigin();
  return video.PlayLogical(x - origin.x, y - origin.y);
}

// Takes a device index, which SDL uses just for adding; from then on a controller goes by its
// instance id. Devices without a controller mapping, ones already open and ones that fail to open
// leave the list unchanged, which Translate detects by its size.
void SdlInput::Open(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  if (Find(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return;
  SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
  if (!handle) return;
  Controller c;
  c.handle = handle;
  c.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
  controllers_.push_back(c);
}

// Takes an instance id, and an unknown one is ignored. Whatever the controller held goes with it,
// including a button still waiting for its chord, so the polled keys are recomputed or they would
// stay down.
void SdlInput::Close(std::int32_t id) {
  const auto it = std::find_if(controllers_.begin(), controllers_.end(),
                               [id](const Controller& c) { return c.id == id; });
  if (it == controllers_.end()) return;
  SDL_GameControllerClose(it->handle);
  controllers_.erase(it);
  UpdateHeld();
}

// The pointer leads into controllers_, so it must not be kept across Open or Close.
SdlInput::Controller* SdlInput::Find(std::int32_t id) {
  for (Controller& c : controllers_)
    if (c.id == id) return &c;
  return nullptr;
}

// An action is held while at least one of its keys, buttons or stick directions is, on whichever
// controller. Latched input is skipped until its release, so a press that served as a command does
// not also act in the battle.
bool SdlInput::Held(platform::Action action) const {
  const std::size_t a = platform::Index(action);
  for (int code : bindings_.keys[a]) {
    const auto k = static_cast<std::size_t>(code);
    if (pressedKeys_[k] && !latchedKeys_[k]) return true;
  }
  // A dead zone of 25 gives 25 * 32767 / 100 = 8191 in whole numbers: stickX at -9000 holds Left,
  // while -8191 does not, since the comparisons are strict.
  const int deadZone = bindings_.deadZone * kStickTravel / 100;
  for (const Controller& c : controllers_) {
    // A button waiting to see whether it becomes a chord does not count yet. The test for -1 comes
    // first because shifting by a negative amount is undefined.
    const std::uint32_t heldBack = c.heldBack >= 0 ? 1u << c.heldBack : 0u;
    for (int button : bindings_.buttons[a])
      if (c.buttons & ~c.latched & ~heldBack & (1u << button)) return true;
    switch (action) {
      case platform::Action::Left:
        if (c.stickX < -deadZone) return true;
        break;
      case platform::Action::Right:
        if (c.stickX > deadZone) return true;
        break;
      case platform::Action::Up:
        if (c.stickY < -deadZone) return true;
        break;
      case platform::Action::Down:
        if (c.stickY > deadZone) return true;
        break;
      default:
        break;
    }
  }
  return false;
}

// The controller's held buttons are the leaving chord, not the battle's keys.
void SdlInput::Withdraw(Controller& controller) {
  // Every button now down is latched, not just the chord's two, so Held ignores them all until
  // each is let go. The loop then takes back the polled keys those buttons are bound to; actions
  // without a polled key are passed over.
  controller.latched = controller.buttons;
  for (std::size_t i = 0; i < platform::kActionCount; ++i) {
    const auto key = platform::PolledKey(platform::ActionAt(i));
    for (int button : bindings_.buttons[i])
      if (key && (controller.latched & (1u << button))) keys_.Withdraw(*key);
  }
}

// Recomputes every polled key from the raw state instead of following single presses. With two
// keys bound to one action, letting go of one therefore leaves the action held by the other.
void SdlInput::UpdateHeld() {
  for (std::size_t i = 0; i < platform::kActionCount; ++i)
    if (const auto key = platform::PolledKey(platform::ActionAt(i)))
      keys_.Set(*key, Held(platform::ActionAt(i)));
}

// The commands of a play screen. Only the volume steps repeat while their key is held.
std::optional<platform::GameEvent> SdlInput::Command(platform::Action action, bool repeat,
                                                     const InputContext& c) const {
  using Kind = platform::GameEvent::Kind;
  // Expects a play screen on top, as both callers ensure. The volume actions are settled before
  // the test for repeats, which stops all the others.
  switch (action) {
    case platform::Action::EffectsDown:
      return VolumeEvent(c, platform::SoundRole::Effect, -1);
    case platform::Action::EffectsUp:
      return VolumeEvent(c, platform::SoundRole::Effect, +1);
    case platform::Action::MusicDown:
      return VolumeEvent(c, platform::SoundRole::Music, -1);
    case platform::Action::MusicUp:
      return VolumeEvent(c, platform::SoundRole::Music, +1);
    default:
      break;
  }
  // From here each press counts once. Next works just on screens that do not pause and Pause just
  // on those that do, so on the wrong kind of screen either gives no event.
  if (repeat) return std::nullopt;
  if (action == platform::Action::Next && !c.topPauses)
    return platform::GameEvent::Make(Kind::Click, c.topScreen);
  if (action == platform::Action::Leave)
    return platform::GameEvent::Make(Kind::CloseRequest, c.topScreen);
  if (action == platform::Action::Pause && c.topPauses)
    return platform::GameEvent::Make(Kind::Pause, c.topScreen);
  return std::nullopt;
}

std::optional<platform::GameEvent> SdlInput::ButtonCommand(platform::Action action,
                                                           const InputContext& c) const {
  using Kind = platform::GameEvent::Kind;
  // With a play screen on top, a button means what a key would; buttons have no auto-repeat, hence
  // the false. Otherwise it is turned into a dialog key for the title form, where left and up both
  // step back, right and down both step forward, and the listed battle actions press the focused
  // button.
  if (c.topScreen >= 0) return Command(action, false, c);
  if (c.titleForm < 0) return std::nullopt;
  const auto dialog = [&](platform::DialogKey key) {
    return platform::GameEvent::Make(Kind::DialogKey, c.titleForm, 0, 0, static_cast<int>(key));
  };
  switch (action) {
    case platform::Action::Left:
    case platform::Action::Up:
      return dialog(platform::DialogKey::PreviousButton);
    case platform::Action::Right:
    case platform::Action::Down:
      return dialog(platform::DialogKey::NextButton);
    case platform::Action::Guns:
    case platform::Action::Repairer:
    case platform::Action::Afterburner:
    case platform::Action::Music:
      return dialog(platform::DialogKey::PressButton);
    default:
      return std::nullopt;
  }
}

// Looks bindings up as the battle has them, whatever screen is on top. Releases and auto-repeats
// give no action, so holding a key cannot trigger it twice.
std::optional<platform::Action> SdlInput::PressedAction(const SDL_Event& event) const {
  if (event.type == SDL_KEYDOWN && !event.key.repeat)
    return bindings_.ForKey(event.key.keysym.scancode, true);
  if (event.type == SDL_CONTROLLERBUTTONDOWN)
    return bindings_.ForButton(event.cbutton.button, true);
  return std::nullopt;
}

// The title window takes the buttons as the battle has them (the class comment).
bool SdlInput::Battle(const InputContext& c) {
  // Picks which meaning of a key or button applies: the battle's when no play screen is up or the
  // top one can pause, the other when the top screen cannot.
  return c.topScreen < 0 || c.topPauses;
}

// A button of pause or speed, where both have one: half of the chord that leaves.
bool SdlInput::InChord(int button) const {
  const auto& pause = bindings_.buttons[platform::Index(platform::Action::Pause)];
  const auto& speed = bindings_.buttons[platform::Index(platform::Action::Speed)];
  // With either action unbound no chord is possible, and the button need not be delayed.
  if (pause.empty() || speed.empty()) return false;
  const auto bound = [button](const std::vector<int>& buttons) {
    return std::find(buttons.begin(), buttons.end(), button) != buttons.end();
  };
  return bound(pause) || bound(speed);
}

// The buttons of pause and speed pressed together leave, as the leaving action does.
bool SdlInput::LeaveChord(const Controller& controller, int button) const {
  // The button itself is left out, so one bound to both actions is no chord on its own. The raw
  // mask is read, so a half whose wait has already run out still completes the chord while it
  // stays down.
  const auto held = [&](platform::Action action) {
    for (int b : bindings_.buttons[platform::Index(action)])
      if (b != button && (controller.buttons & (1u << b))) return true;
    return false;
  };
  const auto pressed = bindings_.ForButton(button, true);
  return (pressed == platform::Action::Pause && held(platform::Action::Speed)) ||
         (pressed == platform::Action::Speed && held(platform::Action::Pause));
}

// What a button does alone, on the screen on top: a battle key is held from now (or tapped,
// when it has been let go already); a command is sent.
void SdlInput::ActAlone(Controller& controller, int button, bool released, const InputContext& c,
                        InputEvents& events) {
  // A latch lasts until the button's next release. That is why a Next button already let go is not
  // latched: its release has passed, and the latch would swallow the following press.
  const auto action = bindings_.ForButton(button, Battle(c));
  if (!action) return;
  if (const auto key = platform::PolledKey(*action); key && c.topScreen >= 0) {
    // The button's bit is already clear here, so UpdateHeld alone would report nothing. Setting
    // the key first and letting UpdateHeld clear it again passes a quick tap on as a press and a
    // release.
    if (released) keys_.Set(*key, true);
    UpdateHeld();
    return;
  }
  // A button that moved on is no battle button until it is let go.
  if (!released && *action == platform::Action::Next && !Battle(c))
    controller.latched |= 1u << button;
  UpdateHeld();
  events.Add(ButtonCommand(*action, c));
}

// For example, pause goes down and is held back; if speed goes down while pause is still held,
// both are latched and a single close request goes out. If pause is let go first it acts as a tap,
// and if it stays down alone, Due makes it act after kChordMs.
void SdlInput::ControllerButton(Controller& controller, int button, bool down,
                                const InputContext& c, InputEvents& events) {
  const std::uint32_t bit = 1u << button;
  const bool onPlay = c.topScreen >= 0;
  if (down) NoteDevice(true, c, events);
  const bool leave = down && onPlay && LeaveChord(controller, button);
  // The mask has to include the new button before Withdraw copies it into latched. With button 4
  // down and 6 arriving, 0x10 becomes 0x50 and both halves are latched.
  controller.buttons = down ? controller.buttons | bit : controller.buttons & ~bit;
  if (leave) {
    // Neither half of the chord does anything of its own, and both are no battle buttons
    // until they are let go.
    controller.heldBack = -1;
    Withdraw(controller);
    UpdateHeld();
    events.Add(ButtonCommand(platform::Action::Leave, c));
    return;
  }
  // Waiting is limited to play screens; on the title window the same button acts at once.
  if (down && onPlay && InChord(button)) {
    controller.heldBack = button;
    controller.heldBackAt = clock_();
    UpdateHeld();
    return;
  }
  // The release ends the latch, so the next press counts for the battle again.
  if (!down) controller.latched &= ~bit;
  // Let go before its wait ran out: the button can no longer join a chord, so it acts now.
  if (!down && controller.heldBack == button) {
    controller.heldBack = -1;
    ActAlone(controller, button, true, c, events);
    return;
  }
  if (down) {
    ActAlone(controller, button, false, c, events);
  } else {
    UpdateHeld();
  }
}

// One controller's button at a time; the loop asks again at once while another is due.
InputEvents SdlInput::Due(const InputContext& c) {
  InputEvents events;
  const std::int64_t now = clock_();
  for (Controller& controller : controllers_) {
    if (controller.heldBack < 0 || now - controller.heldBackAt < kChordMs) continue;
    const int button = controller.heldBack;
    // Cleared before ActAlone, because Held masks the held-back button and UpdateHeld would
    // otherwise miss the press. The button is still down at this point, since a release clears
    // heldBack itself, hence released is false.
    controller.heldBack = -1;
    ActAlone(controller, button, false, c, events);
    break;
  }
  return events;
}

// The shortest wait over the controllers, or -1 when no button is held back. It reaches 0 at the
// same moment Due begins to act; a button held back at 1000 and asked about at 1010 has kChordMs -
// 10 left.
std::int64_t SdlInput::MsUntilDue() const {
  std::int64_t until = -1;
  const std::int64_t now = clock_();
  for (const Controller& controller : controllers_) {
    if (controller.heldBack < 0) continue;
    const std::int64_t left = std::max<std::int64_t>(controller.heldBackAt + kChordMs - now, 0);
    if (until < 0 || left < until) until = left;
  }
  return until;
}

// The device changes with a press on it; the first press after a change tells the game first.
void SdlInput::NoteDevice(bool controller, const InputContext& c, InputEvents& events) {
  // Without a title form to tell, the change is not recorded either, so a later press still
  // reports it.
  if (controller == controllerInUse_ || c.titleForm < 0) return;
  controllerInUse_ = controller;
  events.Add(platform::GameEvent::Make(platform::GameEvent::Kind::InputDevice, c.titleForm, 0, 0,
                                       controller ? 1 : 0));
}

bool SdlInput::IsWindowModeToggle(const SDL_Event& event, const InputContext& c) const {
  // Changes no state. Keys typed in the title window are excluded, so Alt+Return there stays a
  // dialog key.
  if (c.topScreen < 0) return false;
  if (event.type == SDL_KEYDOWN && c.titleWindow != 0 && event.key.windowID == c.titleWindow)
    return false;
  if (PressedAction(event) == platform::Action::WindowMode) return true;
  if (event.type != SDL_KEYDOWN || event.key.repeat) return false;
  const SDL_Keycode key = event.key.keysym.sym;
  // Alt with Return or keypad Enter works whatever the bindings say.
  return (event.key.keysym.mod & KMOD_ALT) != 0 && (key == SDLK_RETURN || key == SDLK_KP_ENTER);
}

// Return, keypad Enter and Space let go on the title window press its focused button; any
// other key only counts for the battle's held keys.
InputEvents SdlInput::Key(const SDL_Event& event, const InputContext& c) {
  using Kind = platform::GameEvent::Kind;
  InputEvents events;
  const SDL_KeyboardEvent& key = event.key;
  const bool down = event.type == SDL_KEYDOWN;
  const bool onTitle = c.titleWindow != 0 && key.windowID == c.titleWindow && c.titleForm >= 0;
  const int code = key.keysym.scancode;
  const bool onPlay = !onTitle && c.topScreen >= 0;
  const auto action = onPlay ? bindings_.ForKey(code, Battle(c)) : std::nullopt;
  // Presses and releases are recorded whichever window they come from, so a key let go after a
  // change of window does not stay held. The range test guards the tables, as SDL can report a key
  // without a known scancode.
  if (!key.repeat && code > SDL_SCANCODE_UNKNOWN && code < SDL_NUM_SCANCODES) {
    const auto k = static_cast<std::size_t>(code);
    pressedKeys_[k] = down;
    // A key that moves on is no battle key until it is let go.
    latchedKeys_[k] = down && action == platform::Action::Next && !Battle(c);
    // Runs after both tables are written. A key bound to Next and to a battle action thus sends
    // its click without also acting in the battle that may follow.
    UpdateHeld();
  }
  if (down && !key.repeat) NoteDevice(false, c, events);
  platform::DialogKey dialogKey;
  if (onTitle && DialogKeyOf(key, dialogKey)) {
    // SDL lets go of the keys it holds when the focus leaves the window.
    const bool pressing =
        dialogKey == platform::DialogKey::Return || dialogKey == platform::DialogKey::Space;
    // Repeats pass too, so a held Tab or Backspace goes on working. A release is sent for Return
    // and Space alone, and just while the title window has the focus; the releases SDL makes up on
    // losing it would otherwise press the button.
    if (down) {
      events.Add(platform::GameEvent::Make(Kind::DialogKey, c.titleForm, 0, 0,
                                           static_cast<int>(dialogKey)));
    } else if (pressing && c.focusWindow == c.titleWindow) {
      events.Add(platform::GameEvent::Make(Kind::DialogKeyUp, c.titleForm, 0, 0,
                                           static_cast<int>(dialogKey)));
    }
  } else if (down && action) {
    events.Add(Command(*action, key.repeat != 0, c));
  }
  return events;
}

InputEvents SdlInput::Translate(const SDL_Event& event, const InputContext& c,
                                const SdlVideo& video) {
  using Kind = platform::GameEvent::Kind;
  // SDL's window ids start above 0, so 0 stands for no title window.
  const auto onTitle = [&](Uint32 windowId) {
    return c.titleWindow != 0 && windowId == c.titleWindow && c.titleForm >= 0;
  };
  InputEvents events;
  switch (event.type) {
    case SDL_QUIT:
      // The desktop asks the whole application to end: as the title window's Exit.
      if (c.titleForm >= 0) events.Add(platform::GameEvent::Make(Kind::CloseRequest, c.titleForm));
      break;
    case SDL_WINDOWEVENT:
      // Besides the title window there is only the play window.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        if (!onTitle(event.window.windowID) && c.topScreen >= 0)
          events.Add(platform::GameEvent::Make(Kind::FocusLost, c.topScreen));
        break;
      }
      if (event.window.event != SDL_WINDOWEVENT_CLOSE) break;
      if (onTitle(event.window.windowID)) {
        events.Add(platform::GameEvent::Make(Kind::CloseRequest, c.titleForm));
      } else if (c.topScreen >= 0) {
        events.Add(platform::GameEvent::Make(Kind::CloseRequest, c.topScreen));
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return Key(event, c);
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED: {
      // Open and Close return nothing and may do nothing, so the size before and after tells
      // whether the game is to hear of a change. Plugging in a second controller takes it from 1
      // to 2 and sends 2.
      const std::size_t before = controllers_.size();
      if (event.type == SDL_CONTROLLERDEVICEADDED) {
        // The field which holds a device index when a controller is added but an instance id when
        // it is removed.
        Open(event.cdevice.which);
      } else {
        Close(event.cdevice.which);
      }
      if (controllers_.size() == before || c.titleForm < 0) break;
      events.Add(platform::GameEvent::Make(Kind::Controllers, c.titleForm, 0, 0,
                                           static_cast<int>(controllers_.size())));
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      Controller* controller = Find(event.caxis.which);
      if (!controller) break;
      // An event carries one axis, so the other keeps its last value.
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) controller->stickX = event.caxis.value;
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) controller->stickY = event.caxis.value;
      // Movement within the dead zone does not count as using the controller; otherwise a drifting
      // stick would keep taking over from the keyboard.
      const int deadZone = bindings_.deadZone * kStickTravel / 100;
      if (std::abs(controller->stickX) > deadZone || std::abs(controller->stickY) > deadZone)
        NoteDevice(true, c, events);
      UpdateHeld();
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Controller* controller = Find(event.cbutton.which);
      // Events of controllers that were not opened are dropped, and the range test keeps the later
      // shifts within the mask.
      if (!controller || event.cbutton.button >= SDL_CONTROLLER_BUTTON_MAX) break;
      ControllerButton(*controller, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN, c,
                       events);
      break;
    }
    case SDL_TEXTINPUT:
      if (onTitle(event.text.windowID)) {
        platform::GameEvent e = platform::GameEvent::Make(Kind::TextInput, c.titleForm);
        e.SetText(event.text.text);
        events.Add(e);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Comes before the filter for the left button, so a press of any mouse button switches away
      // from the controller; moving the mouse does not.
      NoteDevice(false, c, events);
      if (event.button.button != SDL_BUTTON_LEFT) break;
      if (onTitle(event.button.windowID)) {
        const render::Point p = video.TitleLogical(event.button.x, event.button.y);
        events.Add(platform::GameEvent::Make(Kind::MouseDown, c.titleForm, p.x, p.y));
        break;
      }
      pressedScreen_ = c.topScreen;
      break;
    case SDL_MOUSEBUTTONUP: {
      if (event.button.button != SDL_BUTTON_LEFT) break;
      if (onTitle(event.button.windowID)) {
        const render::Point p = video.TitleLogical(event.button.x, event.button.y);
        events.Add(platform::GameEvent::Make(Kind::MouseUp, c.titleForm, p.x, p.y));
        break;
      }
      // A click is a press and a release on the same screen.
      const int pressed = pressedScreen_;
      // Forgotten before the comparison, so one press gives at most one click. Pressing on screen
      // 3 and letting go when screen 4 is on top gives none.
      pressedScreen_ = -1;
      if (c.topScreen >= 0 && c.topScreen == pressed) {
        const render::Point p = video.PlayLogical(event.button.x, event.button.y);
        events.Add(platform::GameEvent::Make(Kind::Click, c.topScreen, p.x, p.y));
      }
      break;
    }
    case SDL_MOUSEMOTION:
      if (onTitle(event.motion.windowID)) {
        const render::Point p = video.TitleLogical(event.motion.x, event.motion.y);
        events.Add(platform::GameEvent::Make(Kind::MouseMove, c.titleForm, p.x, p.y));
      }
      break;
    case SDL_MOUSEWHEEL:
      if (onTitle(event.wheel.windowID)) {
        int x = 0, y = 0;
        // The pointer's position is asked of SDL, relative to the window under the mouse, and only
        // the scroll amount is read from the event.
        SDL_GetMouseState(&x, &y);
        const render::Point p = video.TitleLogical(x, y);
        events.Add(platform::GameEvent::Make(Kind::Wheel, c.titleForm, p.x, p.y, event.wheel.y));
      }
      break;
    default:
      break;
  }
  return events;
}

}  // namespace talvek::sdl
