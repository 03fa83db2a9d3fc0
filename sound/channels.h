#pragma once

#include <array>

#include "platform/media_player.h"

namespace talvek::sound {

// The sound file of each channel, MediaPlayer1 first, looked up in the working directory.
inline constexpr std::array<const char*, 11> kChannelFiles = {
    "talvektitle2.WAV",   // 1: title music
    "canon.aif",          // 2: missile launch
    "painter.wav",        // 3: painter beam, and the web of the last boss
    "explo1.aif",         // 4: missile hit
    "laser1.wav",         // 5: bomb detonation
    "Energy_Whip_2.wav",  // 6: laser bolt about to fire
    "webber.wav",         // 7: web
    "dronepop.wav",       // 8: zap on the player
    "talvektitle.WAV",    // 9: battle music
    "powerup.wav",        // 10: shield boost and can pickups
    "teleport.wav",       // 11: the boss warps in
};

// What each channel carries, MediaPlayer1 first: the title music and the battle music, and
// the effects.
inline constexpr std::array<platform::SoundRole, 11> kChannelRoles = {
    platform::SoundRole::Music,  platform::SoundRole::Effect, platform::SoundRole::Effect,
    platform::SoundRole::Effect, platform::SoundRole::Effect, platform::SoundRole::Effect,
    platform::SoundRole::Effect, platform::SoundRole::Effect, platform::SoundRole::Music,
    platform::SoundRole::Effect, platform::SoundRole::Effect,
};

// A sound cue restarts its channel from the beginning, even while it is still playing.
inline void Cue(platform::MediaPlayer& channel) {
  channel.Stop();
  channel.Rewind();
  channel.Play();
}

}  // namespace talvek::sound
