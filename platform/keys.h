#pragma once

#include <cstddef>

namespace talvek::platform {

// The keys whose state the battle polls.
enum class Key { Left, Right, Up, Down, F1, F2, F3, F4, F5 };
inline constexpr std::size_t kKeyCount = 9;

}  // namespace talvek::platform
