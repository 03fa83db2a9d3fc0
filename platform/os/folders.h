#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace talvek::os {

// The environment variable's value as UTF-8; none when it is unset or empty.
std::optional<std::string> Environment(const char* name);
// Sets the variable for this process and those it starts, or removes it (none): where a test
// moves the player's folders.
void SetEnvironment(const char* name, const std::optional<std::string>& value);

// The player's own folders of the game, each ending in the game's folder: where the settings
// live (~/.config/talvek, $XDG_CONFIG_HOME/talvek; %APPDATA%\Talvek on Windows), where its
// lasting files such as the score table live (~/.local/share/talvek, $XDG_DATA_HOME/talvek;
// %APPDATA%\Talvek) and where what a run leaves behind, the crash journals, goes
// (~/.local/state/talvek, $XDG_STATE_HOME/talvek; %LOCALAPPDATA%\Talvek). None when the system
// names no home for them. None of them is created here.
std::optional<std::filesystem::path> ConfigFolder();
std::optional<std::filesystem::path> DataFolder();
std::optional<std::filesystem::path> StateFolder();

// The folder of the running executable, when the system can name it.
std::optional<std::filesystem::path> ExecutableFolder();

}  // namespace talvek::os
