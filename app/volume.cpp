/*
 * Moves the sound settings between the application, the host and a SoundSettings value. A volume
 * is clamped and stored before the stored number goes to the host, so both hold the same one. The
 * music switch is 1 or -1 in the game state and a bool in the settings.
 */
#include "app/volume.h"

#include <algorithm>

#include "app/application.h"

namespace talvek::app {

using platform::SoundRole;

void StepVolume(Application& application, SoundRole role, int steps) {
  game::Volumes& v = application.volumes;
  int& level = v.Level(role);
  // level refers into the application's volumes, so this stores the result. At either limit a
  // further step leaves it unchanged but still shows it.
  level = std::clamp(level + steps * game::Volumes::kStep, 0, platform::SoundSettings::kMaxVolume);
  application.host.SetVolume(role, level);
  v.shown = role;
  v.shownSwitch = nullptr;
  v.shownMsLeft = game::Volumes::kShownMs;
}

void ApplySoundSettings(Application& application, const platform::SoundSettings& sound) {
  application.volumes.music = std::clamp(sound.musicVolume, 0, platform::SoundSettings::kMaxVolume);
  application.volumes.effects =
      std::clamp(sound.effectsVolume, 0, platform::SoundSettings::kMaxVolume);
  application.host.SetVolume(SoundRole::Music, application.volumes.music);
  application.host.SetVolume(SoundRole::Effect, application.volumes.effects);
  // A setting that was never given counts as music on.
  application.state.MusicSwitch = sound.battleMusic.value_or(true) ? 1 : -1;
}

platform::SoundSettings CurrentSoundSettings(const Application& application) {
  platform::SoundSettings sound;
  sound.musicVolume = application.volumes.music;
  sound.effectsVolume = application.volumes.effects;
  sound.battleMusic = application.state.MusicSwitch == 1;
  return sound;
}

}  // namespace talvek::app
