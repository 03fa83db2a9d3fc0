// The eleven sound files the build writes: the names the game opens, the formats the channels
// decode, and lengths that fit their roles.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cctype>
#include <ostream>
#include <string>

#include "sdl/audio/mixer_channel.h"

namespace talvek::sound {
namespace {

// Checks each sound file twice: libsndfile reads its header for format and length, then a mixer
// channel opens and plays it. One row of the table drives both tests, so a file added there gets
// both, and the two lengths are held to the same bounds.
struct GeneratedFile {
  const char* name;
  int container;
  double minSeconds;
  double maxSeconds;
};

constexpr double kMusicMin = 60.0;
constexpr double kMusicMax = 180.0;
constexpr double kEffectMin = 0.1;
constexpr double kEffectMax = 3.0;

const GeneratedFile kFiles[] = {
    {"talvektitle2.WAV", SF_FORMAT_WAV, kMusicMin, kMusicMax},
    {"canon.aif", SF_FORMAT_AIFF, kEffectMin, kEffectMax},
    {"painter.wav", SF_FORMAT_WAV, kEffectMin, kEffectMax},
    {"explo1.aif", SF_FORMAT_AIFF, kEffectMin, kEffectMax},
    {"laser1.wav", SF_FORMAT_WAV, kEffectMin, kEffectMax},
    {"Energy_Whip_2.wav", SF_FORMAT_WAV, kEffectMin, kEffectMax},
    {"webber.wav", SF_FORMAT_WAV, kEffectMin, kEffectMax},
    {"dronepop.wav", SF_FORMAT_WAV, kEffectMin, kEffectMax},
    {"talvektitle.WAV", SF_FORMAT_WAV, kMusicMin, kMusicMax},
    {"powerup.wav", SF_FORMAT_WAV, kEffectMin, kEffectMax},
    {"teleport.wav", SF_FORMAT_WAV, kEffectMin, kEffectMax},
};

// The name is appended exactly as the table spells it, so the case of "talvektitle.WAV" matters
// where the file system tells case apart.
std::string PathOf(const GeneratedFile& file) {
  return std::string(TALVEK_SOUND_DIR) + "/" + file.name;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace;
// without it a failure would show the row as raw bytes.
void PrintTo(const GeneratedFile& file, std::ostream* out) {
  *out << file.name;
}

class GeneratedSoundFile : public ::testing::TestWithParam<GeneratedFile> {};

TEST_P(GeneratedSoundFile, Is16BitStereoAt44100HzOfAFittingLength) {
  const GeneratedFile& file = GetParam();
  SF_INFO info{};
  SNDFILE* sound = sf_open(PathOf(file).c_str(), SFM_READ, &info);
  // With no handle, sf_strerror reports why the last open failed.
  ASSERT_NE(sound, nullptr) << PathOf(file) << ": " << sf_strerror(nullptr);
  // The header is already in info, so the file can be closed before the checks.
  sf_close(sound);
  EXPECT_EQ(info.format & SF_FORMAT_TYPEMASK, file.container);
  EXPECT_EQ(info.format & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_16);
  EXPECT_EQ(info.samplerate, 44100);
  EXPECT_EQ(info.channels, 2);
  // A frame holds one sample per channel, so stereo needs no halving: 132300 frames at 44100 Hz
  // are 3.0 s, which still passes as an effect.
  const double seconds = static_cast<double>(info.frames) / info.samplerate;
  EXPECT_GE(seconds, file.minSeconds);
  EXPECT_LE(seconds, file.maxSeconds);
}

TEST_P(GeneratedSoundFile, OpensOnAMixerChannelAndPlays) {
  const GeneratedFile& file = GetParam();
  // Declared before the channel, so it is destroyed after it.
  sdl::AudioDevice device;
  sdl::MixerChannel channel(device);
  channel.Open(PathOf(file));
  const double seconds = static_cast<double>(channel.Length()) / 44100.0;
  EXPECT_GE(seconds, file.minSeconds);
  EXPECT_LE(seconds, file.maxSeconds);
  channel.Play();
  EXPECT_TRUE(channel.IsPlaying());
  channel.Stop();
}

INSTANTIATE_TEST_SUITE_P(Files, GeneratedSoundFile, ::testing::ValuesIn(kFiles),
                         [](const auto& info) {
                           // GoogleTest refuses dots in a test name: "canon.aif" becomes
                           // "canon_aif".
                           std::string name;
                           for (const char* c = info.param.name; *c != '\0'; ++c) {
                             // The cast matters because isalnum is undefined for negative char
                             // values.
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace talvek::sound
