#pragma once

#include <string>
#include <vector>

#include "platform/settings/bindings.h"

namespace talvek::game {

struct Context;

// A thing the screens tell the player, in the words of the keyboard and the mouse (`keys`) and
// in those of a controller (`buttons`; empty where a controller has no way to do it).
struct DeviceWords {
  std::string keys;
  std::string buttons;
};

// The pause screen's card: every action under the title of its group, as a player says it,
// with the names of its keys and buttons.
struct ControlsCard {
  struct Line {
    std::string label;  // "Effects quieter"
    DeviceWords names;  // "Minus, Keypad minus", ""
  };
  struct Group {
    std::string title;  // "Sound"
    std::vector<Line> lines;
  };
  std::vector<Group> groups;
};

// What the screens tell of the controls, made from the bindings in force.
struct ControlsWords {
  DeviceWords moveOn;  // the hint on the screens that a click moves on from
  DeviceWords resume;  // the line under "Paused"
  ControlsCard card;
};

ControlsWords WordsFor(const platform::Bindings& bindings);

// The words for the player's device: a controller's while the last input came from one (and
// one is still connected), where a controller has the words; else the keyboard's.
const std::string& WordsForDevice(const Context& context, const DeviceWords& words);

}  // namespace talvek::game
