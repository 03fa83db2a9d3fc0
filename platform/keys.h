#pragma once

#include <cstddef>

namespace talvek::platform {

// The keys whose state the battle polls.
enum class Key { Left, Right, Up, Down, F1, F2, F3, F4, F5 };
inline constexpr std::size_t kKeyCount = 9;

// Keys a dialog reacts to, as any desktop dialog does.
enum class DialogKey {
  Tab,
  ShiftTab,
  Return,
  Space,
  Escape,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  PageUp,
  PageDown,
  CtrlHome,
  CtrlEnd,
  Backspace,
  Delete,
  // From a game controller: move the focus to the next or the previous button, or press the
  // button that has the focus. Controls other than buttons are passed over.
  NextButton,
  PreviousButton,
  PressButton,
};

}  // namespace talvek::platform
