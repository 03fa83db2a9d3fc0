#pragma once

#include "platform/form.h"
#include "platform/media_player.h"
#include "platform/settings/sound_settings.h"
#include "render/text.h"

namespace talvek::game {

struct Context;

// The volumes of the music and of the effects, which the player steps with the volume keys;
// after a step the new level shows for a moment over the frames of the play screens, as does
// the new state of the music and speed switches.
struct Volumes {
  static constexpr int kStep = 10;       // percent
  static constexpr int kShownMs = 1500;  // of the showing screen's ticks

  int music = platform::SoundSettings::kMaxVolume;
  int effects = platform::SoundSettings::kMaxVolume;
  platform::SoundRole shown = platform::SoundRole::Music;
  const char* shownSwitch = nullptr;  // a switch's new state, shown instead of a level
  int shownMsLeft = 0;

  int& Level(platform::SoundRole role) {
    return role == platform::SoundRole::Music ? music : effects;
  }
};

// The switches' states as the overlay shows them.
inline constexpr const char* kMusicOnText = "Music on";
inline constexpr const char* kMusicOffText = "Music off";
inline constexpr const char* kSlowSpeedText = "Slow speed";
inline constexpr const char* kNormalSpeedText = "Normal speed";

// Shows a switch's new state, as "Music off", in the place and for the time of a level.
void ShowSwitch(Context& context, const char* text);
// Renders the overlay's glyphs once at start-up, so that no tick that shows it allocates.
void PrepareOverlay(render::Typeface& typeface);

// Draws the level last stepped, as "Music 70%", or the switch last flipped, while it is shown,
// over the top of the frame.
void DrawVolumeLevel(Context& context, const platform::Form& form);

}  // namespace talvek::game
