#pragma once

#include <array>
#include <memory>

#include "platform/host.h"
#include "platform/media_player.h"

namespace talvek::game {

// The eleven sound channels, MediaPlayer1 to MediaPlayer11, each opened from its sound file
// when the channels are created; a file that cannot be opened ends their creation. The title
// window owns them, and every other screen reaches them through it.
class SoundChannels {
 public:
  static constexpr int kChannelCount = 11;

  explicit SoundChannels(platform::Host& host);

  platform::MediaPlayer& MediaPlayer1() { return *players_[0]; }
  platform::MediaPlayer& MediaPlayer2() { return *players_[1]; }
  platform::MediaPlayer& MediaPlayer3() { return *players_[2]; }
  platform::MediaPlayer& MediaPlayer4() { return *players_[3]; }
  platform::MediaPlayer& MediaPlayer5() { return *players_[4]; }
  platform::MediaPlayer& MediaPlayer6() { return *players_[5]; }
  platform::MediaPlayer& MediaPlayer7() { return *players_[6]; }
  platform::MediaPlayer& MediaPlayer8() { return *players_[7]; }
  platform::MediaPlayer& MediaPlayer9() { return *players_[8]; }
  platform::MediaPlayer& MediaPlayer10() { return *players_[9]; }
  platform::MediaPlayer& MediaPlayer11() { return *players_[10]; }
  // MediaPlayer1 to MediaPlayer11 by number.
  platform::MediaPlayer& Channel(int number) { return *players_[number - 1]; }

 private:
  std::array<std::unique_ptr<platform::MediaPlayer>, kChannelCount> players_;
};

}  // namespace talvek::game
