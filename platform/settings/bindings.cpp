/*
 * Keeps one table with the names, group, polled key and default controls of the actions, and
 * answers lookups from it. Bindings::Defaults turns the table's key and button names into codes,
 * and Bindings::Find goes the other way, from a code to its action. Rows are reached by the
 * action's index, so their order must match the Action enum. A code may serve both Next and a
 * battle-only action; MayShare states that rule and Find resolves it.
 */
#include "platform/settings/bindings.h"

#include <algorithm>
#include <initializer_list>

#include "platform/settings/key_names.h"

namespace talvek::platform {

namespace {

struct ActionInfo {
  std::string_view name;
  std::string_view label;
  ActionGroup group;
  // Empty for an action that is not polled. Setting it also makes the action battle-only, and so
  // lets it share a code with Next.
  std::optional<Key> key;
  std::initializer_list<const char*> keys;
  std::initializer_list<const char*> buttons;
};

using enum ActionGroup;

// Indexed by Action. This table is the one source of the default controls: the README's
// table of controls, the manual page and the AppStream description are checked against it
// (tests/settings/documents_test.cpp).
const std::array<ActionInfo, kActionCount> kActions{{
    {"left", "Steer left", Flight, Key::Left, {"Left"}, {"dpleft"}},
    {"right", "Steer right", Flight, Key::Right, {"Right"}, {"dpright"}},
    {"up", "Steer up", Flight, Key::Up, {"Up"}, {"dpup"}},
    {"down", "Steer down", Flight, Key::Down, {"Down"}, {"dpdown"}},
    {"guns", "Cycle the guns", Modules, Key::F1, {"F1"}, {"a"}},
    {"repairer", "Cycle the armour repairer", Modules, Key::F2, {"F2"}, {"b"}},
    {"afterburner", "Cycle the afterburner", Modules, Key::F3, {"F3"}, {"x"}},
    {"music", "Music on and off", Sound, Key::F4, {"F4"}, {"y"}},
    {"speed", "Slow or normal speed", Game, Key::F5, {"F5"}, {"back"}},
    {"leave", "Back to the title", Game, std::nullopt, {"Escape"}, {"guide"}},
    {"pause", "Pause and resume", Game, std::nullopt, {"P", "Pause"}, {"start"}},
    {"effects_down", "Effects quieter", Sound, std::nullopt, {"-", "Keypad -"}, {}},
    {"effects_up", "Effects louder", Sound, std::nullopt, {"=", "Keypad +"}, {}},
    {"music_down", "Music quieter", Sound, std::nullopt, {"[", "Keypad /"}, {}},
    {"music_up", "Music louder", Sound, std::nullopt, {"]", "Keypad *"}, {}},
    {"window_mode", "Full screen or a window", Game, std::nullopt, {"F11"}, {}},
    {"next", "Move on", Game, std::nullopt, {"Return", "Space", "Keypad Enter"}, {"a", "start"}},
}};

// Indexed by the value of ActionGroup, so the order here must follow that enum.
constexpr std::array<std::string_view, kGroupCount> kGroupNames{"Flight", "Modules", "Sound",
                                                                "Game"};

// In the game's group, pausing, moving on and leaving first: what a paused player looks for.
constexpr std::array<Action, kActionCount> kListed{
    Action::Left,      Action::Right,       Action::Up,    Action::Down,        Action::Guns,
    Action::Repairer,  Action::Afterburner, Action::Music, Action::EffectsDown, Action::EffectsUp,
    Action::MusicDown, Action::MusicUp,     Action::Pause, Action::Next,        Action::Leave,
    Action::Speed,     Action::WindowMode,
};

// Guns counts through its polled key F1, and Pause is named because it has none. EffectsDown has
// neither and is not battle-only.
bool BattleOnly(Action action) {
  return PolledKey(action).has_value() || action == Action::Pause;
}

// Keeps the order of the names. A name that the lookup does not know adds no code, so the result
// can be shorter than the list.
template <typename Named>
std::vector<int> Codes(std::initializer_list<const char*> names, Named named) {
  std::vector<int> codes;
  for (const char* name : names)
    if (const auto code = named(name)) codes.push_back(*code);
  return codes;
}

}  // namespace

// The index is not checked here or in the lookups below, so the action must be a real enumerator.
std::string_view ActionName(Action action) {
  return kActions[Index(action)].name;
}

std::string_view ActionLabel(Action action) {
  return kActions[Index(action)].label;
}

ActionGroup GroupOf(Action action) {
  return kActions[Index(action)].group;
}

std::string_view GroupName(ActionGroup group) {
  return kGroupNames[static_cast<std::size_t>(group)];
}

const std::array<Action, kActionCount>& ActionsAsListed() {
  return kListed;
}

// The match is exact, including case: "left" finds Action::Left, while "Left" finds nothing.
std::optional<Action> ActionNamed(std::string_view name) {
  for (std::size_t i = 0; i < kActionCount; ++i)
    if (kActions[i].name == name) return ActionAt(i);
  return std::nullopt;
}

std::optional<Key> PolledKey(Action action) {
  return kActions[Index(action)].key;
}

// The order of the arguments does not matter. Next and Guns may share, as they do by default on
// button "a"; Next and Leave may not, since Leave is not battle-only.
bool MayShare(Action a, Action b) {
  return (a == Action::Next && BattleOnly(b)) || (b == Action::Next && BattleOnly(a));
}

Bindings Bindings::Defaults() {
  Bindings b;
  for (std::size_t i = 0; i < kActionCount; ++i) {
    // Keys and buttons stay in separate tables, so a key code and a button code with the same
    // number do not clash.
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
    // The first match is always taken, so a code bound to Next alone yields Next even in battle. A
    // later match replaces it only if it suits the screen: for button "a", Guns is found first,
    // then Next takes over when battle is false and is passed by when it is true.
    if (!found || (action == Action::Next) != battle) found = action;
  }
  return found;
}

}  // namespace talvek::platform
