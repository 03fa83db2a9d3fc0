#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/settings/settings.h"

namespace talvek::platform {

// Where the settings live: settings.toml in the player's config folder (os::ConfigFolder:
// ~/.config/talvek/, or $XDG_CONFIG_HOME/talvek/; %APPDATA%\Talvek\ on Windows); none when the
// system names no such folder.
std::optional<std::filesystem::path> SettingsPath();

// Where a write to the path goes: through a symbolic link to what it names, so that the link
// stays; the path itself otherwise.
std::filesystem::path LinkTarget(const std::filesystem::path& path);

// Renames whatever is at the path (a link itself, not what it names) to the first free name of
// "NAME.broken", "NAME.broken.2", ... and returns that name; throws std::runtime_error.
std::filesystem::path MoveAsideBroken(const std::filesystem::path& path);

// The settings file on disk.
class SettingsFile {
 public:
  explicit SettingsFile(std::filesystem::path path) : path_(std::move(path)) {}

  const std::filesystem::path& Path() const { return path_; }

  struct Loaded {
    Settings settings;
    std::vector<std::string> warnings;  // "path:line: problem; what is used instead"
    bool present = false;               // something is there, readable or not
  };
  // A missing file gives the defaults and no warning; a file that cannot be read (no
  // permission, a folder, not a regular file, empty) gives one warning and the defaults.
  Loaded Load() const;

  // Replaces the file as one step: the text goes to a temporary file in the same folder, is
  // flushed to the disk and renamed over the file, so that a crash or a full disk leaves
  // either the old file or the new one, whole. A symbolic link is followed, not replaced.
  // Creates the folder if need be. Throws std::runtime_error naming the file and the reason.
  void Write(const std::string& text) const;

  // Renames whatever is at the path to the first free name of "settings.toml.broken",
  // "settings.toml.broken.2", ... and returns that name; throws std::runtime_error.
  std::filesystem::path MoveAside() const;

  // Runs after the temporary file is written and flushed, before the rename.
  std::function<void()> BeforeRename;

 private:
  std::filesystem::path path_;
};

}  // namespace talvek::platform
