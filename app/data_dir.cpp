#include "app/data_dir.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace talvek::app {

namespace fs = std::filesystem;

namespace {

bool Holds(const fs::path& folder, const std::string& file) {
  std::error_code error;
  return fs::exists(folder / file, error);
}

}  // namespace

fs::path ChooseDataDir(const DataDirPlaces& places, const std::string& firstFile,
                       const fs::path& installedRelative) {
  if (Holds(places.workingDir, firstFile)) return places.workingDir;
  if (places.fromEnvironment) return *places.fromEnvironment;
  if (!places.executable) return places.workingDir;
  const fs::path executableDir = places.executable->parent_path();
  const fs::path installed = (executableDir / installedRelative).lexically_normal();
  if (Holds(installed, firstFile)) return installed;
  return executableDir;
}

void EnterDataDir(const std::string& firstFile) {
  DataDirPlaces places;
  std::error_code error;
  places.workingDir = fs::current_path(error);
  if (error) throw std::runtime_error("Cannot read the working directory: " + error.message());
  const char* fromEnvironment = std::getenv("TALVEK_DATA_DIR");
  if (fromEnvironment != nullptr && *fromEnvironment != '\0')
    places.fromEnvironment = places.workingDir / fromEnvironment;
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  if (!error) places.executable = executable;

  const fs::path chosen = ChooseDataDir(places, firstFile, TALVEK_INSTALLED_DATA);
  if (chosen == places.workingDir) return;
  fs::current_path(chosen, error);
  if (error) {
    const bool named = places.fromEnvironment && chosen == *places.fromEnvironment;
    throw std::runtime_error("Cannot enter the data folder \"" + chosen.string() + "\"" +
                             (named ? " that TALVEK_DATA_DIR names" : "") + ": " + error.message());
  }
}

}  // namespace talvek::app
