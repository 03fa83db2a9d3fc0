#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace talvek::platform {

// Names of keys and controller buttons as people write them in the settings file: SDL's own
// names ("F1", "Left", "Keypad +", "[", "a", "dpleft", "start"), matched without regard to
// case. Unknown codes have an empty name.
std::optional<int> KeyNamed(std::string_view name);
std::string KeyName(int scancode);
std::optional<int> ButtonNamed(std::string_view name);
std::string ButtonName(int button);

// The names as a player says them, on the screens and in the documents: the punctuation keys
// in words ("Minus", "Left bracket", "Keypad star"), the cursor keys as arrows ("Left arrow"),
// a controller's buttons as they are printed on it ("A", "Back", "D-pad left"); any other key
// by SDL's name.
std::string SpokenKeyName(int scancode);
std::string SpokenButtonName(int button);

}  // namespace talvek::platform
