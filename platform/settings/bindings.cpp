#include "platform/settings/bindings.h"

#include <algorithm>
#include <initializer_list>

#include "platform/settings/key_names.h"

namespace talvek::platform {

namespace {

struct ActionInfo {
  std::string_view name;
  std::optional<Key> key;
  std::initializer_list<const char*> keys;
  std::initializer_list<const char*> buttons;
};

// Indexed by Action.
const std::array<ActionInfo, kActionCount> kActions{{
    {"left", Key::Left, {"Left"}, {"dpleft"}},
    {"right", Key::Right, {"Right"}, {"dpright"}},
    {"up", Key::Up, {"Up"}, {"dpup"}},
    {"down", Key::Down, {"Down"}, {"dpdown"}},
    {"guns", Key::F1, {"F1"}, {"a"}},
    {"repairer", Key::F2, {"F2"}, {"b"}},
    {"afterburner", Key::F3, {"F3"}, {"x"}},
    {"music", Key::F4, {"F4"}, {"y"}},
    {"speed", Key::F5, {"F5"}, {"back"}},
    {"leave", std::nullopt, {"Escape"}, {"guide"}},
    {"pause", std::nullopt, {"P", "Pause"}, {"start"}},
    {"effects_down", std::nullopt, {"-", "Keypad -"}, {}},
    {"effects_up", std::nullopt, {"=", "Keypad +"}, {}},
    {"music_down", std::nullopt, {"[", "Keypad /"}, {}},
    {"music_up", std::nullopt, {"]", "Keypad *"}, {}},
    {"window_mode", std::nullopt, {"F11"}, {}},
    {"next", std::nullopt, {"Return", "Space", "Keypad Enter"}, {"a", "start"}},
}};

bool BattleOnly(Action action) {
  return PolledKey(action).has_value() || action == Action::Pause;
}

template <typename Named>
std::vector<int> Codes(std::initializer_list<const char*> names, Named named) {
  std::vector<int> codes;
  for (const char* name : names)
    if (const auto code = named(name)) codes.push_back(*code);
  return codes;
}

}  // namespace

std::string_view ActionName(Action action) {
  return kActions[Index(action)].name;
}

std::optional<Action> ActionNamed(std::string_view name) {
  for (std::size_t i = 0; i < kActionCount; ++i)
    if (kActions[i].name == name) return ActionAt(i);
  return std::nullopt;
}

std::optional<Key> PolledKey(Action action) {
  return kActions[Index(action)].key;
}

bool MayShare(Action a, Action b) {
  return (a == Action::Next && BattleOnly(b)) || (b == Action::Next && BattleOnly(a));
}

Bindings Bindings::Defaults() {
  Bindings b;
  for (std::size_t i = 0; i < kActionCount; ++i) {
    b.keys[i] = Codes(kActions[i].keys, KeyNamed);
    b.buttons[i] = Codes(kActions[i].buttons, ButtonNamed);
  }
  return b;
}

// A code bound twice is `next` and a battle action (MayShare): the screen decides.
std::optional<Action> Bindings::Find(const std::array<std::vector<int>, kActionCount>& table,
                                     int code, bool battle) {
  std::optional<Action> found;
  for (std::size_t i = 0; i < kActionCount; ++i) {
    if (std::find(table[i].begin(), table[i].end(), code) == table[i].end()) continue;
    const Action action = ActionAt(i);
    if (!found || (action == Action::Next) != battle) found = action;
  }
  return found;
}

}  // namespace talvek::platform
