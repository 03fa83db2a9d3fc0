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

}  // namespace talvek::platform
