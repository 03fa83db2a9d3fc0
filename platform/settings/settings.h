#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings/bindings.h"
#include "platform/settings/sound_settings.h"

namespace talvek::platform {

enum class WindowMode : std::uint8_t { Fullscreen, Windowed };

// Everything the settings file holds. Every member starts at the value that leaves the game as
// designed: full volume, the music on, full screen, the design's keys.
struct Settings {
  SoundSettings sound;
  WindowMode windowMode = WindowMode::Fullscreen;
  Bindings bindings = Bindings::Defaults();

  bool operator==(const Settings&) const = default;
};

struct ParsedSettings {
  Settings settings;
  // One line for each problem, as "file:line: problem; what is used instead".
  std::vector<std::string> warnings;
};

// The largest settings file read; the game's own is under 2 KB.
inline constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

// Reads settings from TOML text; `source` names the file in the warnings. What is missing or
// wrong takes its default; nothing else is lost. Text larger than kMaxSettingsBytes, or
// nested deeper than any setting is, gives one warning and the defaults.
ParsedSettings ParseSettings(std::string_view text, const std::string& source);

// The settings as TOML that ParseSettings reads back to the same settings, with comments that
// say what each setting does.
std::string FormatSettings(const Settings& settings);

}  // namespace talvek::platform
