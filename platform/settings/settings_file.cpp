/*
 * Finds, loads, writes and sets aside the settings file. Loading passes the file's text to
 * ParseSettings and turns each failure into a warning with default settings, whereas writing and
 * moving aside report failures by throwing. Writing follows a symbolic link to its target.
 */
#include "platform/settings/settings_file.h"

#include <stdexcept>
#include <system_error>

#include "platform/os/files.h"
#include "platform/os/folders.h"
#include "platform/os/paths.h"

namespace talvek::platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDefaultsUsed = "the default settings are used";

}  // namespace

std::optional<fs::path> SettingsPath() {
  if (const auto folder = os::ConfigFolder()) return *folder / "settings.toml";
  return std::nullopt;
}

SettingsFile::Loaded SettingsFile::Load() const {
  Loaded loaded;
  const std::string name = os::Utf8(path_);
  // Leaves `settings` untouched, so the caller gets the defaults.
  const auto unusable = [&](const std::string& problem) {
    loaded.warnings.push_back(name + ": " + problem + "; " + kDefaultsUsed);
    return loaded;
  };
  using Status = os::SmallFile::Status;
  // One byte past the largest file read is enough to refuse a larger one, however large.
  os::SmallFile file = os::ReadSmallFile(path_, kMaxSettingsBytes);
  // An unreadable or empty file still counts as present. A missing one gives the defaults without
  // a warning.
  loaded.present = file.status != Status::Missing;
  if (file.status == Status::Missing) return loaded;
  if (const std::string problem = file.Problem(); !problem.empty()) return unusable(problem);
  const std::string& text = file.text;
  if (text.empty()) {
    loaded.warnings.push_back(name + ":1: the file is empty; " + kDefaultsUsed);
    return loaded;
  }
  ParsedSettings parsed = ParseSettings(text, name);
  loaded.settings = std::move(parsed.settings);
  loaded.warnings = std::move(parsed.warnings);
  return loaded;
}

// Replacing the link's own path by a rename would turn the link into a plain file.
fs::path LinkTarget(const fs::path& path) {
  std::error_code error;
  if (fs::is_symlink(fs::symlink_status(path, error))) {
    // The weak form also resolves a target that does not exist yet.
    const fs::path resolved = fs::weakly_canonical(path, error);
    if (!error) return resolved;
  }
  return path;
}

fs::path MoveAsideBroken(const fs::path& path) {
  for (int n = 1;; ++n) {
    fs::path copy = path;
    // Tries settings.toml.broken, then settings.toml.broken.2, and so on.
    copy += n == 1 ? ".broken" : ".broken." + std::to_string(n);
    std::error_code error;
    // symlink_status does not follow links, so even a dangling link counts as a taken name.
    if (fs::symlink_status(copy, error).type() != fs::file_type::not_found) continue;
    if (!os::RenameReplacing(path, copy))
      throw std::runtime_error(os::Utf8(path) + ": cannot keep a copy: " + os::LastError());
    return copy;
  }
}

void SettingsFile::Write(const std::string& text) const {
  const fs::path target = LinkTarget(path_);
  const fs::path folder = target.parent_path();
  std::error_code error;
  // An existing folder is not an error here.
  fs::create_directories(folder, error);
  if (error)
    throw std::runtime_error(os::Utf8(folder) + ": cannot create the folder: " + error.message());
  os::WriteFileAtomically(target, {text}, BeforeRename);
}

fs::path SettingsFile::MoveAside() const {
  return MoveAsideBroken(path_);
}

}  // namespace talvek::platform
