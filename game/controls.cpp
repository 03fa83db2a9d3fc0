/*
 * Turns a set of bindings into the lines and the card that tell a player which keys and buttons to
 * use. WordsFor makes every text at once, so its result has to be made again when the bindings
 * change. Each text exists for the keyboard and for the controller; where the controller's is
 * empty, WordsForDevice falls back to the keyboard's.
 */
#include "game/controls.h"

#include <cstddef>

#include "game/context.h"
#include "platform/settings/key_names.h"

namespace talvek::game {

namespace {

using platform::Action;
using platform::Bindings;
using platform::Index;

// The codes' names as a player says them, as "Minus, Keypad minus".
template <typename Name>
std::string Names(const std::vector<int>& codes, Name name) {
  std::string names;
  for (std::size_t k = 0; k < codes.size(); ++k) names += (k == 0 ? "" : ", ") + name(codes[k]);
  return names;
}

std::string FirstKey(const Bindings& b, Action action) {
  const std::vector<int>& keys = b.keys[Index(action)];
  return keys.empty() ? std::string() : platform::SpokenKeyName(keys.front());
}

std::string FirstButton(const Bindings& b, Action action) {
  const std::vector<int>& buttons = b.buttons[Index(action)];
  return buttons.empty() ? std::string() : platform::SpokenButtonName(buttons.front());
}

// The controller's chord back to the title: the buttons of speed and pause together ("Back and
// Start"); none where either has no button.
std::string LeavingChord(const Bindings& b) {
  const std::string speed = FirstButton(b, Action::Speed);
  const std::string pause = FirstButton(b, Action::Pause);
  return speed.empty() || pause.empty() ? std::string() : speed + " and " + pause;
}

// The chord, else the leaving action's own button.
std::string LeavingButtons(const Bindings& b) {
  const std::string chord = LeavingChord(b);
  return chord.empty() ? FirstButton(b, Action::Leave) : chord;
}

// "P to resume, Escape for the title", with the parts that have a key or button.
std::string Resume(const std::string& resume, const std::string& leave) {
  std::string line;
  if (!resume.empty()) line = resume + " to resume";
  // The comma depends on the first half: with no key to resume, the line is just "Escape for the
  // title", and with neither it is empty.
  if (!leave.empty()) line += (line.empty() ? "" : ", ") + leave + " for the title";
  return line;
}

DeviceWords MoveOn(const Bindings& b) {
  const std::string key = FirstKey(b, Action::Next);
  // Without a key the click still works, so the keyboard's text is never empty, while the
  // controller's may be.
  const std::string button = FirstButton(b, Action::Next);
  return {key.empty() ? "Click to go on" : "Click or press " + key + " to go on",
          button.empty() ? std::string() : "Press " + button + " to go on"};
}

DeviceWords CardNames(const Bindings& b, Action action) {
  DeviceWords names{Names(b.keys[Index(action)], platform::SpokenKeyName),
                    Names(b.buttons[Index(action)], platform::SpokenButtonName)};
  if (names.keys.empty()) names.keys = "no key";
  const std::string chord = action == Action::Leave ? LeavingChord(b) : std::string();
  // Leave may have a button of its own besides the chord, say Guide: the card then lists "Back and
  // Start, Guide".
  if (!chord.empty()) names.buttons = chord + (names.buttons.empty() ? "" : ", " + names.buttons);
  return names;
}

ControlsCard Card(const Bindings& b) {
  ControlsCard card;
  // Every group is made first, in the order of the enum's values, because the loop below uses that
  // value as the index.
  for (std::size_t g = 0; g < platform::kGroupCount; ++g)
    card.groups.push_back(
        {std::string(platform::GroupName(static_cast<platform::ActionGroup>(g))), {}});
  for (const Action action : platform::ActionsAsListed()) {
    ControlsCard::Group& group = card.groups[static_cast<std::size_t>(platform::GroupOf(action))];
    group.lines.push_back({std::string(platform::ActionLabel(action)), CardNames(b, action)});
  }
  return card;
}

}  // namespace

ControlsWords WordsFor(const Bindings& bindings) {
  return {MoveOn(bindings),
          {Resume(FirstKey(bindings, Action::Pause), FirstKey(bindings, Action::Leave)),
           Resume(FirstButton(bindings, Action::Pause), LeavingButtons(bindings))},
          Card(bindings)};
}

const std::string& WordsForDevice(const Context& context, const DeviceWords& words) {
  // A controller flag still set with none connected gives the keyboard's words. The result refers
  // into `words`, which must therefore outlive it.
  const bool controller = context.controllerInUse && context.controllersConnected > 0;
  return controller && !words.buttons.empty() ? words.buttons : words.keys;
}

}  // namespace talvek::game
