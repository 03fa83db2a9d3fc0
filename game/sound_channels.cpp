/*
 * Channel n gets the file and the role at index n - 1 of their tables.
 */
#include "game/sound_channels.h"

#include "sound/channels.h"

namespace talvek::game {

SoundChannels::SoundChannels(platform::Host& host) {
  for (std::size_t i = 0; i < players_.size(); ++i)
    players_[i] = host.OpenMediaPlayer(sound::kChannelFiles[i], sound::kChannelRoles[i]);
}

}  // namespace talvek::game
