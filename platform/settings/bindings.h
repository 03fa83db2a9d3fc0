#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/keys.h"

namespace talvek::platform {

// What a key or a controller button can be bound to: the keys the battle polls, and the
// commands that reach the game as events.
enum class Action : std::uint8_t {
  Left,
  Right,
  Up,
  Down,
  Guns,
  Repairer,
  Afterburner,
  Music,
  Speed,
  Leave,        // to the title, from any play screen
  Pause,        // pause or resume the battle
  EffectsDown,  // effects volume a step down
  EffectsUp,
  MusicDown,  // music volume a step down
  MusicUp,
  WindowMode,  // full screen or a window
  Next,        // on the intro and the result screens: as a click on the screen
};
inline constexpr std::size_t kActionCount = 17;

inline constexpr std::size_t Index(Action action) {
  return static_cast<std::size_t>(action);
}
inline constexpr Action ActionAt(std::size_t index) {
  return static_cast<Action>(index);
}

// The groups the actions are listed in, to the player (the pause screen's card) and in the
// documents: the ship's flight, its modules, the sound, and the game itself.
enum class ActionGroup : std::uint8_t { Flight, Modules, Sound, Game };
inline constexpr std::size_t kGroupCount = 4;

// The action's name in the settings file ("guns", "effects_down").
std::string_view ActionName(Action action);
// The action as a player would say it ("Move on", "Effects quieter").
std::string_view ActionLabel(Action action);
ActionGroup GroupOf(Action action);
std::string_view GroupName(ActionGroup group);  // "Flight"
// Every action, group by group and in each group in the order a player looks for them.
const std::array<Action, kActionCount>& ActionsAsListed();
std::optional<Action> ActionNamed(std::string_view name);
// The battle key the action stands for; none for the commands.
std::optional<Key> PolledKey(Action action);
// Whether one key or button may do both: `next` acts only off the battle, the battle's keys
// and the pause only on it.
bool MayShare(Action a, Action b);

// Which keys and controller buttons do what. Keys are SDL scancodes and buttons SDL game
// controller buttons, both named as SDL names them (key_names.h). No key and no button does
// two things on one screen.
struct Bindings {
  // The design's keys and ours: cursor keys, F1 to F5, Escape, P and Pause, - and = (and the
  // keypad's - and +) for the effects, [ and ] (and the keypad's / and *) for the music, F11.
  // On a controller: the d-pad steers, a b x y are F1 to F4, back is F5 and start pauses;
  // guide leaves. Return, Space and keypad Enter, and a and start, move on from the screens
  // that a click moves on from.
  static Bindings Defaults();

  std::array<std::vector<int>, kActionCount> keys;
  std::array<std::vector<int>, kActionCount> buttons;
  // Percent of the left stick's travel from its centre that does not steer.
  int deadZone = 30;

  // What a key or a button does on the battle screen (`battle`) or on any other.
  std::optional<Action> ForKey(int scancode, bool battle) const {
    return Find(keys, scancode, battle);
  }
  std::optional<Action> ForButton(int button, bool battle) const {
    return Find(buttons, button, battle);
  }

  bool operator==(const Bindings&) const = default;

 private:
  static std::optional<Action> Find(const std::array<std::vector<int>, kActionCount>& table,
                                    int code, bool battle);
};

}  // namespace talvek::platform
