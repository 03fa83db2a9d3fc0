#pragma once

#include "platform/form.h"
#include "platform/media_player.h"
#include "platform/settings/sound_settings.h"

namespace talvek::game {

struct Context;

// The volumes of the music and of the effects, which the player steps with the volume keys;
// after a step the new level shows for a moment over the frames of the play screens.
struct Volumes {
  static constexpr int kStep = 10;       // percent
  static constexpr int kShownMs = 1500;  // of the showing screen's ticks

  int music = platform::SoundSettings::kMaxVolume;
  int effects = platform::SoundSettings::kMaxVolume;
  platform::SoundRole shown = platform::SoundRole::Music;
  int shownMsLeft = 0;

  int& Level(platform::SoundRole role) {
    return role == platform::SoundRole::Music ? music : effects;
  }
};

// Draws the level last stepped, as "Music 70%", while it is shown, over the top of the frame.
void DrawVolumeLevel(Context& game, const platform::Form& form);

}  // namespace talvek::game
