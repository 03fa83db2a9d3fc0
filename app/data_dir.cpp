/*
 * Picks the folder the data files open from and moves the process there. EnterDataDir gathers the
 * candidate places, ChooseDataDir ranks them by looking only for the first file, and the working
 * directory changes only if the choice differs from it.
 */
#include "app/data_dir.h"

#include <stdexcept>
#include <system_error>

#include "platform/os/folders.h"
#include "platform/os/paths.h"

namespace talvek::app {

namespace fs = std::filesystem;

namespace {

bool Holds(const fs::path& folder, const std::string& file) {
  std::error_code error;
  // With the error code, a folder that cannot be examined counts as not holding the file instead
  // of throwing.
  return fs::exists(folder / file, error);
}

}  // namespace

fs::path ChooseDataDir(const DataDirPlaces& places, const std::string& firstFile,
                       const fs::path& installedRelative) {
  if (Holds(places.workingDir, firstFile)) return places.workingDir;
  if (places.fromEnvironment) return *places.fromEnvironment;
  if (!places.executableFolder) return places.workingDir;
  const fs::path& executableDir = *places.executableFolder;
  // Resolves dots by text alone: /opt/bin with ../share gives /opt/share.
  const fs::path installed = (executableDir / installedRelative).lexically_normal();
  if (Holds(installed, firstFile)) return installed;
  return executableDir;
}

void EnterDataDir(const std::string& firstFile) {
  DataDirPlaces places;
  std::error_code error;
  places.workingDir = fs::current_path(error);
  if (error) throw std::runtime_error("cannot read the working directory: " + error.message());
  // Joining makes a relative value absolute, while an absolute one replaces the working directory.
  if (const auto fromEnvironment = os::Environment("TALVEK_DATA_DIR"))
    places.fromEnvironment = places.workingDir / os::PathFromUtf8(*fromEnvironment);
  places.executableFolder = os::ExecutableFolder();

  const fs::path chosen = ChooseDataDir(places, firstFile, TALVEK_INSTALLED_DATA);
  if (chosen == places.workingDir) return;
  fs::current_path(chosen, error);
  if (error) {
    const bool named = places.fromEnvironment && chosen == *places.fromEnvironment;
    throw std::runtime_error("cannot enter the data folder \"" + os::Utf8(chosen) + "\"" +
                             (named ? " that TALVEK_DATA_DIR names" : "") + ": " + error.message());
  }
}

}  // namespace talvek::app
