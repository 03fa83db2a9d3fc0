#include "app/volume.h"

#include <algorithm>

#include "app/game.h"

namespace talvek::app {

using platform::SoundRole;

void StepVolume(Game& game, SoundRole role, int steps) {
  game::Volumes& v = game.volumes;
  int& level = v.Level(role);
  level = std::clamp(level + steps * game::Volumes::kStep, 0, platform::SoundSettings::kMaxVolume);
  game.host.SetVolume(role, level);
  v.shown = role;
  v.shownSwitch = nullptr;
  v.shownMsLeft = game::Volumes::kShownMs;
}

void ApplySoundSettings(Game& game, const platform::SoundSettings& sound) {
  game.volumes.music = std::clamp(sound.musicVolume, 0, platform::SoundSettings::kMaxVolume);
  game.volumes.effects = std::clamp(sound.effectsVolume, 0, platform::SoundSettings::kMaxVolume);
  game.host.SetVolume(SoundRole::Music, game.volumes.music);
  game.host.SetVolume(SoundRole::Effect, game.volumes.effects);
  game.state.MusicSwitch = sound.battleMusic.value_or(true) ? 1 : -1;
}

platform::SoundSettings CurrentSoundSettings(const Game& game) {
  platform::SoundSettings sound;
  sound.musicVolume = game.volumes.music;
  sound.effectsVolume = game.volumes.effects;
  sound.battleMusic = game.state.MusicSwitch == 1;
  return sound;
}

}  // namespace talvek::app
