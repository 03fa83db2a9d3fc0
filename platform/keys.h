#pragma once

namespace talvek::platform {

// The keys whose state the battle polls.
enum class Key { Left, Right, Up, Down, F1, F2, F3, F4, F5 };

}  // namespace talvek::platform
