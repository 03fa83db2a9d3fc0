#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace talvek::app {

// Where a run may find the game's data, the places tried at start-up.
struct DataDirPlaces {
  std::filesystem::path workingDir;
  // TALVEK_DATA_DIR, when set and not empty.
  std::optional<std::filesystem::path> fromEnvironment;
  // The running executable's folder, when the system can name it.
  std::optional<std::filesystem::path> executableFolder;
};

// The folder to take as the working directory: the working directory itself when it holds
// `firstFile`; else the folder the environment names, as the user's explicit choice, whether
// it holds the file or not; else the installed data folder beside the executable
// (`installedRelative` from its folder, so a relocated install works) when it holds the file;
// else the executable's own folder, as in the build tree. With neither an environment folder
// nor an executable, the working directory stays.
std::filesystem::path ChooseDataDir(const DataDirPlaces& places, const std::string& firstFile,
                                    const std::filesystem::path& installedRelative);

// Looks at the real process (working directory, TALVEK_DATA_DIR, its executable) and makes the
// chosen folder the working directory, so that the data files open by their bare names.
// Throws std::runtime_error naming the folder when it cannot be entered.
void EnterDataDir(const std::string& firstFile);

}  // namespace talvek::app
