#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/settings/settings.h"
#include "platform/settings/settings_file.h"

namespace talvek::platform {

// The settings in force for a run and the rule for remembering them: what changes in play is
// written once it has stayed unchanged for a moment (a held volume key writes once, not ten
// times), and when the run ends; nothing is written while nothing has changed. A file that
// loaded with warnings is kept under another name before it is first replaced, so no edit of
// the user's is ever lost. A write that fails is reported once and tried again at the next
// change.
class SettingsStore {
 public:
  static constexpr std::int64_t kQuietMs = 1000;

  using Warn = std::function<void(const std::string& line)>;

  // Loads the file, reporting its problems through `warn`; without a file (no home folder)
  // the defaults are in force and nothing is written.
  SettingsStore(std::optional<SettingsFile> file, Warn warn);

  const Settings& InForce() const { return inForce_; }
  const std::optional<SettingsFile>& File() const { return file_; }
  bool FilePresent() const { return present_; }

  // The settings that change in play, as they are now; cheap when nothing changed.
  void Update(const SoundSettings& sound, WindowMode windowMode, std::int64_t nowMs);
  // Writes if something changed and has stayed so for kQuietMs.
  void FlushIfQuiet(std::int64_t nowMs);
  // Writes if something changed.
  void Flush();

 private:
  std::optional<SettingsFile> file_;
  Warn warn_;
  Settings inForce_;
  bool present_ = false;
  bool keepCopy_ = false;  // the file in place loaded with warnings
  bool dirty_ = false;
  std::int64_t changedAt_ = 0;
};

}  // namespace talvek::platform
