#include "sdl/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "platform/widgets/dialog.h"
#include "sdl/sdl_video.h"

namespace talvek::sdl {

static_assert(SDL_NUM_SCANCODES <= 512, "pressedKeys_ holds every scancode");
static_assert(SDL_CONTROLLER_BUTTON_MAX <= 32, "Controller::buttons holds every button");

namespace {

constexpr int kStickTravel = 32767;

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

std::optional<platform::GameEvent> VolumeEvent(const InputContext& c, platform::SoundRole role,
                                               int steps) {
  if (c.titleForm < 0) return std::nullopt;
  return platform::GameEvent::Make(platform::GameEvent::Kind::Volume, c.titleForm,
                                   static_cast<int>(role), 0, steps);
}

}  // namespace

SdlInput::SdlInput() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    controllersOpen_ = true;
  } else {
    std::fprintf(stderr, "talvek: no game controllers (%s); playing with the keyboard\n",
                 SDL_GetError());
  }
}

SdlInput::~SdlInput() {
  for (Controller& c : controllers_) SDL_GameControllerClose(c.handle);
  if (controllersOpen_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::Bind(const platform::Bindings& bindings) {
  bindings_ = bindings;
  UpdateHeld();
}

render::Point SdlInput::CursorPos(const SdlVideo& video) const {
  int x = 0, y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  const render::Point origin = video.PlayOrigin();
  return video.PlayLogical(x - origin.x, y - origin.y);
}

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

void SdlInput::Close(std::int32_t id) {
  const auto it = std::find_if(controllers_.begin(), controllers_.end(),
                               [id](const Controller& c) { return c.id == id; });
  if (it == controllers_.end()) return;
  SDL_GameControllerClose(it->handle);
  controllers_.erase(it);
  UpdateHeld();
}

SdlInput::Controller* SdlInput::Find(std::int32_t id) {
  for (Controller& c : controllers_)
    if (c.id == id) return &c;
  return nullptr;
}

bool SdlInput::Held(platform::Action action) const {
  const std::size_t a = platform::Index(action);
  for (int code : bindings_.keys[a]) {
    const auto k = static_cast<std::size_t>(code);
    if (pressedKeys_[k] && !latchedKeys_[k]) return true;
  }
  const int deadZone = bindings_.deadZone * kStickTravel / 100;
  for (const Controller& c : controllers_) {
    for (int button : bindings_.buttons[a])
      if (c.buttons & ~c.latched & (1u << button)) return true;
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
  controller.latched = controller.buttons;
  for (std::size_t i = 0; i < platform::kActionCount; ++i) {
    const auto key = platform::PolledKey(platform::ActionAt(i));
    for (int button : bindings_.buttons[i])
      if (key && (controller.latched & (1u << button))) keys_.Withdraw(*key);
  }
}

void SdlInput::UpdateHeld() {
  for (std::size_t i = 0; i < platform::kActionCount; ++i)
    if (const auto key = platform::PolledKey(platform::ActionAt(i)))
      keys_.Set(*key, Held(platform::ActionAt(i)));
}

// The commands of a play screen. Only the volume steps repeat while their key is held.
std::optional<platform::GameEvent> SdlInput::Command(platform::Action action, bool repeat,
                                                     const InputContext& c) const {
  using Kind = platform::GameEvent::Kind;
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

std::optional<platform::Action> SdlInput::PressedAction(const SDL_Event& event) const {
  if (event.type == SDL_KEYDOWN && !event.key.repeat)
    return bindings_.ForKey(event.key.keysym.scancode, true);
  if (event.type == SDL_CONTROLLERBUTTONDOWN)
    return bindings_.ForButton(event.cbutton.button, true);
  return std::nullopt;
}

// The title window takes the buttons as the battle has them (the class comment).
bool SdlInput::Battle(const InputContext& c) {
  return c.topScreen < 0 || c.topPauses;
}

// The buttons of pause and speed pressed together leave, as the leaving action does.
bool SdlInput::LeaveChord(const Controller& controller, int button) const {
  const auto held = [&](platform::Action action) {
    for (int b : bindings_.buttons[platform::Index(action)])
      if (b != button && (controller.buttons & (1u << b))) return true;
    return false;
  };
  const auto pressed = bindings_.ForButton(button, true);
  return (pressed == platform::Action::Pause && held(platform::Action::Speed)) ||
         (pressed == platform::Action::Speed && held(platform::Action::Pause));
}

bool SdlInput::IsWindowModeToggle(const SDL_Event& event, const InputContext& c) const {
  if (c.topScreen < 0) return false;
  if (event.type == SDL_KEYDOWN && c.titleWindow != 0 && event.key.windowID == c.titleWindow)
    return false;
  if (PressedAction(event) == platform::Action::WindowMode) return true;
  if (event.type != SDL_KEYDOWN || event.key.repeat) return false;
  const SDL_Keycode key = event.key.keysym.sym;
  return (event.key.keysym.mod & KMOD_ALT) != 0 && (key == SDLK_RETURN || key == SDLK_KP_ENTER);
}

std::optional<platform::GameEvent> SdlInput::Translate(const SDL_Event& event,
                                                       const InputContext& c,
                                                       const SdlVideo& video) {
  using Kind = platform::GameEvent::Kind;
  const auto onTitle = [&](Uint32 windowId) {
    return c.titleWindow != 0 && windowId == c.titleWindow && c.titleForm >= 0;
  };
  switch (event.type) {
    case SDL_QUIT:
      // The desktop asks the whole application to end: as the title window's Exit.
      if (c.titleForm >= 0) return platform::GameEvent::Make(Kind::CloseRequest, c.titleForm);
      break;
    case SDL_WINDOWEVENT:
      // Besides the title window there is only the play window.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        if (!onTitle(event.window.windowID) && c.topScreen >= 0)
          return platform::GameEvent::Make(Kind::FocusLost, c.topScreen);
        break;
      }
      if (event.window.event != SDL_WINDOWEVENT_CLOSE) break;
      if (onTitle(event.window.windowID))
        return platform::GameEvent::Make(Kind::CloseRequest, c.titleForm);
      if (c.topScreen >= 0) return platform::GameEvent::Make(Kind::CloseRequest, c.topScreen);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = event.type == SDL_KEYDOWN;
      const int code = event.key.keysym.scancode;
      const bool onPlay = !onTitle(event.key.windowID) && c.topScreen >= 0;
      const auto action = onPlay ? bindings_.ForKey(code, Battle(c)) : std::nullopt;
      if (!event.key.repeat && code > SDL_SCANCODE_UNKNOWN && code < SDL_NUM_SCANCODES) {
        const auto k = static_cast<std::size_t>(code);
        pressedKeys_[k] = down;
        // A key that moves on is no battle key until it is let go.
        latchedKeys_[k] = down && action == platform::Action::Next && !Battle(c);
        UpdateHeld();
      }
      if (!down) break;
      if (onTitle(event.key.windowID)) {
        platform::DialogKey key;
        if (DialogKeyOf(event.key, key))
          return platform::GameEvent::Make(Kind::DialogKey, c.titleForm, 0, 0,
                                           static_cast<int>(key));
      } else if (action) {
        return Command(*action, event.key.repeat != 0, c);
      }
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED: {
      const std::size_t before = controllers_.size();
      if (event.type == SDL_CONTROLLERDEVICEADDED) {
        Open(event.cdevice.which);
      } else {
        Close(event.cdevice.which);
      }
      if (controllers_.size() == before || c.titleForm < 0) break;
      return platform::GameEvent::Make(Kind::Controllers, c.titleForm, 0, 0,
                                       static_cast<int>(controllers_.size()));
    }
    case SDL_CONTROLLERAXISMOTION: {
      Controller* controller = Find(event.caxis.which);
      if (!controller) break;
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) controller->stickX = event.caxis.value;
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) controller->stickY = event.caxis.value;
      UpdateHeld();
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Controller* controller = Find(event.cbutton.which);
      if (!controller || event.cbutton.button >= SDL_CONTROLLER_BUTTON_MAX) break;
      const int button = event.cbutton.button;
      const std::uint32_t bit = 1u << button;
      const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
      const bool leave = down && c.topScreen >= 0 && LeaveChord(*controller, button);
      const auto action = leave ? platform::Action::Leave : bindings_.ForButton(button, Battle(c));
      controller->buttons = down ? controller->buttons | bit : controller->buttons & ~bit;
      // Buttons that moved on or left are no battle buttons until they are let go.
      if (!down) controller->latched &= ~bit;
      if (down && action == platform::Action::Next && !Battle(c)) controller->latched |= bit;
      if (leave) Withdraw(*controller);
      UpdateHeld();
      if (!down || !action) break;
      return ButtonCommand(*action, c);
    }
    case SDL_TEXTINPUT:
      if (onTitle(event.text.windowID)) {
        platform::GameEvent e = platform::GameEvent::Make(Kind::TextInput, c.titleForm);
        e.SetText(event.text.text);
        return e;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button != SDL_BUTTON_LEFT) break;
      if (onTitle(event.button.windowID)) {
        const render::Point p = video.TitleLogical(event.button.x, event.button.y);
        return platform::GameEvent::Make(Kind::MouseDown, c.titleForm, p.x, p.y);
      }
      pressedScreen_ = c.topScreen;
      break;
    case SDL_MOUSEBUTTONUP: {
      if (event.button.button != SDL_BUTTON_LEFT) break;
      if (onTitle(event.button.windowID)) {
        const render::Point p = video.TitleLogical(event.button.x, event.button.y);
        return platform::GameEvent::Make(Kind::MouseUp, c.titleForm, p.x, p.y);
      }
      // A click is a press and a release on the same screen.
      const int pressed = pressedScreen_;
      pressedScreen_ = -1;
      if (c.topScreen >= 0 && c.topScreen == pressed) {
        const render::Point p = video.PlayLogical(event.button.x, event.button.y);
        return platform::GameEvent::Make(Kind::Click, c.topScreen, p.x, p.y);
      }
      break;
    }
    case SDL_MOUSEMOTION:
      if (onTitle(event.motion.windowID)) {
        const render::Point p = video.TitleLogical(event.motion.x, event.motion.y);
        return platform::GameEvent::Make(Kind::MouseMove, c.titleForm, p.x, p.y);
      }
      break;
    case SDL_MOUSEWHEEL:
      if (onTitle(event.wheel.windowID)) {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        const render::Point p = video.TitleLogical(x, y);
        return platform::GameEvent::Make(Kind::Wheel, c.titleForm, p.x, p.y, event.wheel.y);
      }
      break;
    default:
      break;
  }
  return std::nullopt;
}

}  // namespace talvek::sdl
