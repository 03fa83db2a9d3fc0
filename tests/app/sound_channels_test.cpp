// The title window opens the eleven channels at start-up, each on its file and with its role:
// the title music and the battle music follow the music volume, the nine effects the other.

#include <gtest/gtest.h>

#include "tests/support/game_fixture.h"

namespace talvek::testing {
namespace {

using platform::SoundRole;
using SoundChannels = GameTest;

TEST_F(SoundChannels, OpenEachFileWithItsRoleInChannelOrder) {
  const std::vector<std::pair<std::string, SoundRole>> expected = {
      {"talvektitle2.WAV", SoundRole::Music}, {"canon.aif", SoundRole::Effect},
      {"painter.wav", SoundRole::Effect},     {"explo1.aif", SoundRole::Effect},
      {"laser1.wav", SoundRole::Effect},      {"Energy_Whip_2.wav", SoundRole::Effect},
      {"webber.wav", SoundRole::Effect},      {"dronepop.wav", SoundRole::Effect},
      {"talvektitle.WAV", SoundRole::Music},  {"powerup.wav", SoundRole::Effect},
      {"teleport.wav", SoundRole::Effect},
  };
  std::vector<std::pair<std::string, SoundRole>> opened;
  for (const auto& channel : host_.channels) opened.emplace_back(channel.fileName, channel.role);
  EXPECT_EQ(opened, expected);
}

}  // namespace
}  // namespace talvek::testing
