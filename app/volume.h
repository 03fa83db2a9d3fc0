#pragma once

#include "game/volumes.h"
#include "platform/media_player.h"
#include "platform/settings/sound_settings.h"
#include "render/text.h"

namespace talvek::app {

struct Application;

// The volume keys: steps the role's volume, within 0 to 100, hands it to the host and shows it.
void StepVolume(Application& application, platform::SoundRole role, int steps);

// The settings the game starts with: both volumes, handed to the host, and the battle music
// switch.
void ApplySoundSettings(Application& application, const platform::SoundSettings& sound);
// The same settings as they stand now.
platform::SoundSettings CurrentSoundSettings(const Application& application);

}  // namespace talvek::app
