/*
 * Turns an SDL event into at most one game event, and answers direct polls of the keys and the
 * cursor. Translate checks by window id whether an event belongs to the title window; if not,
 * closing, Escape and left clicks go to the play screen on top, while text, motion and the wheel
 * are dropped. The caller describes the current windows and forms in an InputContext on each call,
 * so the one thing kept between calls is pressedScreen_, which ties a button's press to its
 * release.
 */
#include "platform/sdl_input.h"

#include <SDL.h>

#include "platform/dialog.h"
#include "platform/sdl_video.h"

namespace talvek::platform {

namespace {

// Scancodes name a key's physical place whatever the keyboard layout, and they are the index into
// SDL's key state array that KeyDown reads.
SDL_Scancode ScancodeOf(Key key) {
  switch (key) {
    case Key::Left:
      return SDL_SCANCODE_LEFT;
    case Key::Right:
      return SDL_SCANCODE_RIGHT;
    case Key::Up:
      return SDL_SCANCODE_UP;
    case Key::Down:
      return SDL_SCANCODE_DOWN;
    case Key::F1:
      return SDL_SCANCODE_F1;
    case Key::F2:
      return SDL_SCANCODE_F2;
    case Key::F3:
      return SDL_SCANCODE_F3;
    case Key::F4:
      return SDL_SCANCODE_F4;
    case Key::F5:
      return SDL_SCANCODE_F5;
  }
  return SDL_SCANCODE_UNKNOWN;
}

// Works on keycodes, which follow the keyboard layout, unlike the scancodes above. Writes out only
// when it returns true. Shift matters for Tab alone, Ctrl for Home and End alone.
bool DialogKeyOf(const SDL_KeyboardEvent& key, DialogKey& out) {
  const bool shift = (key.keysym.mod & KMOD_SHIFT) != 0;
  const bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
  switch (key.keysym.sym) {
    case SDLK_TAB:
      out = shift ? DialogKey::ShiftTab : DialogKey::Tab;
      return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      out = DialogKey::Return;
      return true;
    case SDLK_SPACE:
      out = DialogKey::Space;
      return true;
    case SDLK_ESCAPE:
      out = DialogKey::Escape;
      return true;
    case SDLK_LEFT:
      out = DialogKey::Left;
      return true;
    case SDLK_RIGHT:
      out = DialogKey::Right;
      return true;
    case SDLK_UP:
      out = DialogKey::Up;
      return true;
    case SDLK_DOWN:
      out = DialogKey::Down;
      return true;
    case SDLK_HOME:
      out = ctrl ? DialogKey::CtrlHome : DialogKey::Home;
      return true;
    case SDLK_END:
      out = ctrl ? DialogKey::CtrlEnd : DialogKey::End;
      return true;
    case SDLK_PAGEUP:
      out = DialogKey::PageUp;
      return true;
    case SDLK_PAGEDOWN:
      out = DialogKey::PageDown;
      return true;
    case SDLK_BACKSPACE:
      out = DialogKey::Backspace;
      return true;
    case SDLK_DELETE:
      out = DialogKey::Delete;
      return true;
    default:
      return false;
  }
}

// The form index is narrowed to eight bits, so callers must rule out -1 first: it would turn into
// form 255.
GameEvent Event(GameEvent::Kind kind, int form, int x = 0, int y = 0, int value = 0) {
  GameEvent e;
  e.kind = kind;
  e.form = static_cast<std::uint8_t>(form);
  e.x = x;
  e.y = y;
  e.value = value;
  return e;
}

}  // namespace

bool SdlInput::KeyDown(Key key) {
  // SDL refreshes the key state array only while it pumps events. Without this call a poll inside
  // a long handler would keep seeing the state from before that handler began.
  SDL_PumpEvents();
  const Uint8* state = SDL_GetKeyboardState(nullptr);
  return state[ScancodeOf(key)] != 0;
}

// Counts from the desktop's origin, not from a window's corner. The division drops the fraction:
// at scale 2 a cursor at 301 gives 150. The scale must not be zero.
render::Point SdlInput::CursorPos(int scale) const {
  int x = 0, y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  return {x / scale, y / scale};
}

std::optional<GameEvent> SdlInput::Translate(const SDL_Event& event, const InputContext& c,
                                             const SdlVideo& video) {
  using Kind = GameEvent::Kind;
  // Id 0 stands for no title window, so it must not match an event that carries window id 0.
  const auto onTitle = [&](Uint32 windowId) {
    return c.titleWindow != 0 && windowId == c.titleWindow && c.titleForm >= 0;
  };
  switch (event.type) {
    case SDL_QUIT:
      // The desktop asks the whole application to end: as the title window's Exit.
      if (c.titleForm >= 0) return Event(Kind::CloseRequest, c.titleForm);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event != SDL_WINDOWEVENT_CLOSE) break;
      if (onTitle(event.window.windowID)) return Event(Kind::CloseRequest, c.titleForm);
      if (c.topScreen >= 0) return Event(Kind::CloseRequest, c.topScreen);
      break;
    case SDL_KEYDOWN:
      if (onTitle(event.key.windowID)) {
        DialogKey key;
        // Key repeats are not filtered out, so a held key gives a further event for each repeat
        // SDL sends.
        if (DialogKeyOf(event.key, key))
          return Event(Kind::DialogKey, c.titleForm, 0, 0, static_cast<int>(key));
      } else if (c.topScreen >= 0 && event.key.keysym.sym == SDLK_ESCAPE) {
        return Event(Kind::CloseRequest, c.topScreen);
      }
      break;
    case SDL_TEXTINPUT:
      if (onTitle(event.text.windowID)) {
        GameEvent e = Event(Kind::TextInput, c.titleForm);
        e.SetText(event.text.text);
        return e;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button != SDL_BUTTON_LEFT) break;
      if (onTitle(event.button.windowID))
        return Event(Kind::MouseDown, c.titleForm, event.button.x, event.button.y);
      // Remembers the screen rather than the position, since another screen may come on top before
      // the button is released.
      pressedScreen_ = c.topScreen;
      break;
    case SDL_MOUSEBUTTONUP: {
      if (event.button.button != SDL_BUTTON_LEFT) break;
      if (onTitle(event.button.windowID))
        return Event(Kind::MouseUp, c.titleForm, event.button.x, event.button.y);
      // A click is a press and a release on the same screen.
      const int pressed = pressedScreen_;
      // Cleared before the comparison, so one press makes one click at most. If screen 2 was
      // pressed and screen 3 is on top at the release, 3 differs from 2 and nothing is sent.
      pressedScreen_ = -1;
      // The first test is needed because with no screen shown both values can be -1 and would
      // compare equal.
      if (c.topScreen >= 0 && c.topScreen == pressed)
        return Event(Kind::Click, c.topScreen, event.button.x, event.button.y);
      break;
    }
    case SDL_MOUSEMOTION:
      if (onTitle(event.motion.windowID))
        return Event(Kind::MouseMove, c.titleForm, event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEWHEEL:
      if (onTitle(event.wheel.windowID)) {
        int x = 0, y = 0;
        // Button and motion events arrive in logical pixels already, but SDL_GetMouseState reports
        // window pixels, so the position has to go through TitleLogical.
        SDL_GetMouseState(&x, &y);
        const render::Point p = video.TitleLogical(x, y);
        return Event(Kind::Wheel, c.titleForm, p.x, p.y, event.wheel.y);
      }
      break;
    default:
      break;
  }
  return std::nullopt;
}

}  // namespace talvek::platform
