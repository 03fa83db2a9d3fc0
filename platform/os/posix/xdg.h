#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace talvek::os {

// The game's folder under an XDG base folder: $XDG_..._HOME/talvek when the variable holds an
// absolute path, else ~/underHome/talvek, else none (no absolute home either).
std::optional<std::filesystem::path> XdgFolder(const std::optional<std::string>& xdg,
                                               const std::optional<std::string>& home,
                                               const std::filesystem::path& underHome);

}  // namespace talvek::os
