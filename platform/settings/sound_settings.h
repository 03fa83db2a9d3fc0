#pragma once

#include <optional>

namespace talvek::platform {

// The sound settings that change in play and are remembered from one run to the next.
struct SoundSettings {
  static constexpr int kMaxVolume = 100;
  int musicVolume = kMaxVolume;  // percent
  int effectsVolume = kMaxVolume;
  // Whether the battle music is on at start-up (F4 switches it); unset, it is on.
  std::optional<bool> battleMusic;

  bool operator==(const SoundSettings&) const = default;
};

}  // namespace talvek::platform
