// With no audio driver that works the game runs silently, yet a bad sound file still stops
// start-up. The test runs with SDL_AUDIODRIVER naming a driver that does not exist.

#include <gtest/gtest.h>

#include <stdexcept>

#include "sdl/audio/mixer_channel.h"
#include "tests/sound/sound_fixture.h"

namespace talvek::sound {
namespace {

TEST(SilentDevice, ReportsNoOutputAndChannelsDoNothing) {
  sound_test::ScratchFolder scratch("talvek_silent_device_test");
  sound_test::WriteTone(scratch.File("tone.wav"), 1.0);
  sdl::AudioDevice device;
  EXPECT_FALSE(device.HasOutput());
  EXPECT_FALSE(device.NoOutputReason().empty());

  sdl::MixerChannel channel(device);
  channel.Open(scratch.File("tone.wav"));
  EXPECT_EQ(channel.Length(), 44100u * 1);
  channel.Play();
  sound_test::WaitMs(100);
  EXPECT_FALSE(channel.IsPlaying());
  EXPECT_EQ(channel.Position(), 0u);
  channel.Stop();
  channel.Rewind();
  channel.Play();
  EXPECT_FALSE(channel.IsPlaying());
}

TEST(SilentDevice, StillRejectsAFileThatCannotBeDecoded) {
  sound_test::ScratchFolder scratch("talvek_silent_device_test_bad");
  sound_test::WriteBytes(scratch.File("garbage.wav"), "not a sound file at all");
  sdl::AudioDevice device;
  sdl::MixerChannel channel(device);
  EXPECT_THROW(channel.Open(scratch.File("garbage.wav")), std::runtime_error);
}

}  // namespace
}  // namespace talvek::sound
