/*
 * Holds the current settings in memory and defers their saving. The constructor loads them, Update
 * records a change with its time, and FlushIfQuiet or Flush turns the recorded change into a
 * write. The dirty flag links the two halves, so a flush without a change does nothing.
 */
#include "platform/settings/settings_store.h"

#include <stdexcept>
#include <utility>

#include "platform/os/paths.h"

namespace talvek::platform {

SettingsStore::SettingsStore(std::optional<SettingsFile> file, Warn warn)
    : file_(std::move(file)), warn_(std::move(warn)) {
  if (!file_) {
    warn_("no home folder (neither XDG_CONFIG_HOME nor HOME is set): settings are not remembered");
    return;
  }
  SettingsFile::Loaded loaded = file_->Load();
  for (const std::string& line : loaded.warnings) warn_(line);
  inForce_ = std::move(loaded.settings);
  present_ = loaded.present;
  keepCopy_ = loaded.present && !loaded.warnings.empty();
}

void SettingsStore::Update(const SoundSettings& sound, WindowMode windowMode, std::int64_t nowMs) {
  SoundSettings remembered = sound;
  // An unset music switch stays unset while the music is on, as the default has it.
  if (!inForce_.sound.battleMusic && sound.battleMusic.value_or(true))
    remembered.battleMusic.reset();
  if (remembered == inForce_.sound && windowMode == inForce_.windowMode) return;
  inForce_.sound = remembered;
  inForce_.windowMode = windowMode;
  dirty_ = true;
  // Each change restarts the wait: changes at 0 and 900 ms are written from 1900 on.
  changedAt_ = nowMs;
}

void SettingsStore::FlushIfQuiet(std::int64_t nowMs) {
  if (dirty_ && nowMs - changedAt_ >= kQuietMs) Flush();
}

void SettingsStore::Flush() {
  if (!dirty_ || !file_) return;
  // Cleared before the attempt, so a failing write is not repeated on every call.
  dirty_ = false;
  try {
    if (keepCopy_) {
      const auto copy = file_->MoveAside();
      // If MoveAside throws, this stays set and Write is skipped, which leaves the problem file in
      // place.
      keepCopy_ = false;
      warn_(os::Utf8(file_->Path()) + ": the file had problems; it is kept as " + os::Utf8(copy));
    }
    file_->Write(FormatSettings(inForce_));
    present_ = true;
  } catch (const std::runtime_error& e) {
    warn_(std::string(e.what()) + "; the settings are not saved");
  }
}

}  // namespace talvek::platform
