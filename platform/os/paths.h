#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace talvek::os {

// Paths to and from UTF-8 text, the game's own encoding on every system: a path's native form is
// UTF-16 on Windows, where the narrow forms of std::filesystem use the system's code page.
inline std::filesystem::path PathFromUtf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace talvek::os
