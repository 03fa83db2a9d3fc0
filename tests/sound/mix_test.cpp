// What the mixer plays, recorded by SDL's disk driver, which writes every mixed sample to a
// file in real time: the volumes of the roles, and the headroom that keeps any number of sounds
// at once under full scale.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "sdl/audio/mixer_channel.h"
#include "sound/channels.h"
#include "tests/sound/sound_fixture.h"

namespace talvek::sound {
namespace {

using platform::SoundRole;

using sound_test::ScratchFolder;
using sound_test::WaitMs;
using sound_test::WriteSound;

constexpr int kWave16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;

// Each test records what its own device plays into a file of its own.
class RecordedMix : public ::testing::Test {
 protected:
  RecordedMix() : scratch_("talvek_mix_test") {
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", scratch_.File("mix.raw").c_str(), 1);
    device_ = std::make_unique<sdl::AudioDevice>();
  }

  std::unique_ptr<sdl::MixerChannel> Open(const std::string& path, SoundRole role) {
    auto channel = std::make_unique<sdl::MixerChannel>(*device_, role);
    channel->Open(path);
    return channel;
  }

  static bool WaitForEnd(const sdl::MixerChannel& channel) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (channel.IsPlaying()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      WaitMs(5);
    }
    return true;
  }

  // Closes the device, so the file holds everything played, and reads the interleaved
  // stereo floats it recorded.
  std::vector<float> Recording() {
    channels_.clear();
    device_.reset();
    const std::string bytes = sound_test::ReadBytes(scratch_.File("mix.raw"));
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
  }

  ScratchFolder scratch_;
  std::unique_ptr<sdl::AudioDevice> device_;
  std::vector<std::unique_ptr<sdl::MixerChannel>> channels_;
};

float Peak(const std::vector<float>& samples) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  return peak;
}

double Decibels(double level) {
  return 20.0 * std::log10(level);
}

TEST_F(RecordedMix, AllElevenChannelsAtOnceStayBelowFullScale) {
  ASSERT_TRUE(device_->HasOutput()) << device_->NoOutputReason();
  // What the eleven files add up to when they start together, unlimited.
  std::vector<float> sum;
  for (const char* name : sound::kChannelFiles) {
    const std::string path = std::string(TALVEK_SOUND_DIR) + "/" + name;
    const std::vector<unsigned char> bytes = sdl::DecodeWhole(SoundFile(path), device_->Format());
    const std::size_t samples = std::min<std::size_t>(bytes.size() / sizeof(float), 2 * 44100 * 3);
    if (sum.size() < samples) sum.resize(samples, 0.0f);
    const auto* floats = reinterpret_cast<const float*>(bytes.data());
    for (std::size_t i = 0; i < samples; ++i) sum[i] += floats[i];
  }
  const float unlimited = Peak(sum);
  ASSERT_GT(unlimited, Limiter::kCeiling) << "the eleven files together must pass the ceiling";

  for (std::size_t i = 0; i < sound::kChannelFiles.size(); ++i)
    channels_.push_back(Open(std::string(TALVEK_SOUND_DIR) + "/" + sound::kChannelFiles[i],
                             sound::kChannelRoles[i]));
  for (auto& channel : channels_) channel->Play();
  WaitMs(3000);  // every effect has ended; both musics play on
  const std::vector<float> recording = Recording();
  const float peak = Peak(recording);
  std::cout << "eleven channels at once: unlimited peak " << unlimited << " ("
            << Decibels(unlimited) << " dBFS), recorded peak " << peak << " (" << Decibels(peak)
            << " dBFS)\n";
  RecordProperty("UnlimitedPeak", std::to_string(unlimited));
  RecordProperty("RecordedPeak", std::to_string(peak));
  EXPECT_LT(peak, 1.0f);
  EXPECT_LE(peak, Limiter::kCeiling * 1.000001f);
  EXPECT_GT(peak, 0.8f) << "the mix must still sound at full strength";
}

// SDL sums float channels without clamping at full scale, so the limiter gets the whole of a
// loud sum and turns it down with its shape intact; a sum clipped at full scale first would
// come out flattened, with a root mean square well above a sine's 0.707 of its peak.
TEST_F(RecordedMix, ASumAboveFullScaleReachesTheLimiterWhole) {
  ASSERT_TRUE(device_->HasOutput()) << device_->NoOutputReason();
  WriteSound(scratch_.File("loud.wav"), kWave16, 44100, 2, 44100, 0.8);
  for (int i = 0; i < 2; ++i)
    channels_.push_back(Open(scratch_.File("loud.wav"), SoundRole::Effect));
  for (auto& channel : channels_) channel->Play();
  for (auto& channel : channels_) ASSERT_TRUE(WaitForEnd(*channel));
  const std::vector<float> recording = Recording();
  // The left channel of the middle of the two tones, where the limiter holds steady.
  const auto loud =
      std::find_if(recording.begin(), recording.end(), [](float s) { return std::abs(s) > 0.1f; });
  ASSERT_GT(recording.end() - loud, 2 * 44100);
  std::vector<float> left;
  for (auto s = loud + 2 * 11025; s < loud + 2 * 33075; s += 2) left.push_back(*s);
  double squares = 0;
  for (float s : left) squares += double(s) * s;
  const double rms = std::sqrt(squares / static_cast<double>(left.size()));
  const float peak = Peak(left);
  EXPECT_NEAR(peak, Limiter::kCeiling, 0.01);
  EXPECT_NEAR(rms / peak, std::sqrt(0.5), 0.01);
}

struct VolumeCase {
  const char* name;
  SoundRole playing;
  bool set;
  SoundRole setRole;
  int percent;
  float gain;
};

const VolumeCase kVolumeCases[] = {
    {"MusicAtTheStartPlaysAtTheFilesLevel", SoundRole::Music, false, SoundRole::Music, 0, 1.0f},
    {"EffectsAtTheStartPlayAtTheFilesLevel", SoundRole::Effect, false, SoundRole::Music, 0, 1.0f},
    {"MusicAtHalf", SoundRole::Music, true, SoundRole::Music, 50, 0.25f},
    {"EffectsAt30", SoundRole::Effect, true, SoundRole::Effect, 30, 0.09f},
    {"EffectsAtNothing", SoundRole::Effect, true, SoundRole::Effect, 0, 0.0f},
    {"AboveAHundredIsAHundred", SoundRole::Effect, true, SoundRole::Effect, 150, 1.0f},
    {"BelowNothingIsNothing", SoundRole::Music, true, SoundRole::Music, -5, 0.0f},
    {"TheMusicVolumeLeavesEffectsAlone", SoundRole::Effect, true, SoundRole::Music, 0, 1.0f},
    {"TheEffectsVolumeLeavesMusicAlone", SoundRole::Music, true, SoundRole::Effect, 0, 1.0f},
};

void PrintTo(const VolumeCase& c, std::ostream* out) {
  *out << c.name;
}

class Volume : public RecordedMix, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(Volume, ScalesTheChannelsOfItsRole) {
  const VolumeCase& c = GetParam();
  ASSERT_TRUE(device_->HasOutput()) << device_->NoOutputReason();
  constexpr float kLevel = 0.5f;
  WriteSound(scratch_.File("tone.wav"), kWave16, 13230, 2, 44100, kLevel);
  if (c.set) device_->SetVolume(c.setRole, c.percent);
  channels_.push_back(Open(scratch_.File("tone.wav"), c.playing));
  channels_.back()->Play();
  ASSERT_TRUE(WaitForEnd(*channels_.back()));
  WaitMs(50);  // the limiter's look-ahead and the last buffer
  EXPECT_NEAR(Peak(Recording()), kLevel * c.gain, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Cases, Volume, ::testing::ValuesIn(kVolumeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordedMix, AVolumeChangeReachesAPlayingSoundWithoutAClick) {
  ASSERT_TRUE(device_->HasOutput()) << device_->NoOutputReason();
  WriteSound(scratch_.File("long.wav"), kWave16, 2 * 44100, 2, 44100, 0.5);
  channels_.push_back(Open(scratch_.File("long.wav"), SoundRole::Music));
  sdl::MixerChannel& music = *channels_.back();
  music.Play();
  while (music.Position() < 44100 / 2) WaitMs(2);
  device_->SetVolume(SoundRole::Music, 0);
  WaitMs(300);
  const std::size_t silentFrom = music.Position() - 44100 / 10;
  music.Stop();
  const std::vector<float> recording = Recording();
  const auto first =
      std::find_if(recording.begin(), recording.end(), [](float s) { return std::abs(s) > 0.01f; });
  ASSERT_NE(first, recording.end());
  const auto start = first - recording.begin();
  // The tone sounded at its level before the change and not at all well after it.
  EXPECT_NEAR(Peak({first, first + 2 * 44100 / 4}), 0.5, 1e-3);
  EXPECT_EQ(Peak({first + 2 * silentFrom, recording.end()}), 0.0f);
  // A 440 Hz tone at 0.5 moves at most 0.031 from one sample to the next; a step down to
  // silence would move up to 0.5.
  float largestStep = 0;
  for (auto i = start + 2; i < static_cast<std::ptrdiff_t>(recording.size()); ++i)
    largestStep = std::max(largestStep, std::abs(recording[i] - recording[i - 2]));
  EXPECT_LT(largestStep, 0.035f);
}

// Writes stereo 16-bit samples, left and right in turn, as a WAVE file at 44100 Hz.
void WriteStereo16(const std::string& path, const std::vector<short>& samples) {
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 2;
  info.format = kWave16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) throw std::runtime_error(path + ": " + sf_strerror(nullptr));
  sf_writef_short(file, samples.data(), static_cast<sf_count_t>(samples.size() / 2));
  sf_close(file);
}

// A sound at one steady level, so that a recording of it shows the channel's gain itself.
void WriteLevel(const std::string& path, std::size_t frames, short level) {
  WriteStereo16(path, std::vector<short>(2 * frames, level));
}

enum class Step { Play, Stop, Rewind, Pause, Resume, PlayOn, StandStill };

struct HaltCase {
  const char* name;
  std::vector<Step> steps;
  int fades;  // the fades in and out the recording must show; a cue's two make one
};

// Each case starts the sound with Play and ends it with its last step; PlayOn waits until
// 100 ms more have played, StandStill waits 100 ms while nothing plays.
const HaltCase kHaltCases[] = {
    {"AStopMidSound", {Step::Play, Step::PlayOn, Step::Stop}, 2},
    {"ARewindWhilePlaying", {Step::Play, Step::PlayOn, Step::Rewind}, 2},
    {"ACueWhilePlaying",
     {Step::Play, Step::PlayOn, Step::Stop, Step::Rewind, Step::Play, Step::PlayOn, Step::Stop},
     2},
    {"ACueTwiceInOneTick",
     {Step::Play, Step::PlayOn, Step::Stop, Step::Rewind, Step::Play, Step::Stop, Step::Rewind,
      Step::Play, Step::PlayOn, Step::Stop},
     2},
    {"APlayAfterAStop",
     {Step::Play, Step::PlayOn, Step::Stop, Step::StandStill, Step::Play, Step::PlayOn, Step::Stop},
     4},
    {"APauseAndResume",
     {Step::Play, Step::PlayOn, Step::Pause, Step::StandStill, Step::Resume, Step::PlayOn,
      Step::Stop},
     4},
};

void PrintTo(const HaltCase& c, std::ostream* out) {
  *out << c.name;
}

class Halting : public RecordedMix, public ::testing::WithParamInterface<HaltCase> {
 protected:
  // Until the mixer has mixed two more buffers, so that the last fade and the limiter's
  // look-ahead are in the recording; a silent channel counts them.
  void LetTheMixerCatchUp() {
    WriteLevel(scratch_.File("silence.wav"), 44100, 0);
    channels_.push_back(Open(scratch_.File("silence.wav"), SoundRole::Effect));
    sdl::MixerChannel& silence = *channels_.back();
    silence.Play();
    while (silence.Position() < 4096) WaitMs(2);
  }
};

// Every start and halt of a channel, at any point of its sound, ramps: a steady level fades
// in and out over 2 to 4 ms and never steps, and a cue's fade-out of the old sound and fade-in
// of the new one add up to the level without a dip.
TEST_P(Halting, RampsInsteadOfStepping) {
  const HaltCase& c = GetParam();
  ASSERT_TRUE(device_->HasOutput()) << device_->NoOutputReason();
  constexpr short kLevel = 16384;  // 0.5 of full scale
  WriteLevel(scratch_.File("level.wav"), 2 * 44100, kLevel);
  channels_.push_back(Open(scratch_.File("level.wav"), SoundRole::Effect));
  sdl::MixerChannel& channel = *channels_.back();
  for (Step step : c.steps) {
    switch (step) {
      case Step::Play:
        channel.Play();
        break;
      case Step::Stop:
        channel.Stop();
        break;
      case Step::Rewind:
        channel.Rewind();
        break;
      case Step::Pause:
        device_->Pause(true);
        break;
      case Step::Resume:
        device_->Pause(false);
        break;
      case Step::StandStill:
        WaitMs(100);
        break;
      case Step::PlayOn: {
        const std::size_t to = channel.Position() + 4410;
        while (channel.Position() < to) WaitMs(2);
        break;
      }
    }
  }
  LetTheMixerCatchUp();
  const std::vector<float> recording = Recording();
  ASSERT_NEAR(Peak(recording), 0.5f, 1e-4f) << "the sound must have been heard";
  float largestStep = 0;
  int between = 0;  // frames neither silent nor at the level: the fades
  for (std::size_t i = 2; i < recording.size(); i += 2) {
    largestStep = std::max(largestStep, std::abs(recording[i] - recording[i - 2]));
    if (recording[i] != 0.0f && std::abs(recording[i] - 0.5f) > 1e-4f) ++between;
  }
  EXPECT_EQ(recording[recording.size() - 2], 0.0f) << "the sound must have ended";
  // A fade of 2 ms moves the level by 0.5 / 88 per frame; a step would move it by 0.5.
  EXPECT_LE(largestStep, 0.5f / 88.0f * 1.01f);
  EXPECT_GE(between, c.fades * 88);
  EXPECT_LE(between, c.fades * 176);
}

INSTANTIATE_TEST_SUITE_P(Cases, Halting, ::testing::ValuesIn(kHaltCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A file in which no frame is silent and no two neighbours are alike, so a recording shows
// where every frame went; all stay under the limiter's ceiling, which then passes them bit for
// bit. Returns its samples.
std::vector<short> WriteMarkedFrames(const std::string& path, std::size_t frames) {
  std::vector<short> samples(2 * frames);
  for (std::size_t i = 0; i < frames; ++i) {
    samples[2 * i] = static_cast<short>(1 + (i * 7919) % 20000);
    samples[2 * i + 1] = static_cast<short>(-samples[2 * i]);
  }
  WriteStereo16(path, samples);
  return samples;
}

// The frames of a recording that sound, in order.
std::vector<float> Heard(const std::vector<float>& recording) {
  std::vector<float> heard;
  for (std::size_t i = 0; i + 1 < recording.size(); i += 2) {
    if (recording[i] == 0.0f) continue;
    heard.push_back(recording[i]);
    heard.push_back(recording[i + 1]);
  }
  return heard;
}

std::size_t FramesOf(double seconds) {
  return static_cast<std::size_t>(std::lround(seconds * 44100.0));
}

// Every frame of the file once and in order, at its own level except in the fades of the
// starts and halts: there a frame is turned down, by a gain below 1, within a run no longer
// than the longest fade-out of the role and the fade-in that follows it (the silence between
// them is not heard), and there are at most `fades` such runs.
void ExpectHeardInOrder(const std::vector<float>& heard, const std::vector<short>& frames,
                        std::size_t fades, SoundRole role) {
  ASSERT_EQ(heard.size(), frames.size());
  const std::size_t fadeIn = FramesOf(sdl::MixerChannel::kFadeSeconds);
  const std::size_t fadeOut = role == SoundRole::Music
                                  ? FramesOf(sdl::MixerChannel::kMusicStopSeconds)
                                  : FramesOf(sdl::MixerChannel::kFadeSeconds);
  std::size_t runs = 0, run = 0;
  for (std::size_t i = 0; i < frames.size(); i += 2) {
    const float left = static_cast<float>(frames[i]) / 32768.0f;
    const float right = static_cast<float>(frames[i + 1]) / 32768.0f;
    if (heard[i] == left && heard[i + 1] == right) {
      run = 0;
      continue;
    }
    const float gain = heard[i] / left;
    ASSERT_GT(gain, 0.0f) << "sample " << i;
    ASSERT_LT(gain, 1.0f) << "sample " << i;
    ASSERT_NEAR(heard[i + 1], right * gain, 1e-6f) << "sample " << i + 1;
    if (run++ == 0) ++runs;
    ASSERT_LE(run, fadeOut + fadeIn) << "sample " << i;
  }
  EXPECT_LE(runs, fades);
}

// A music several times longer than its decode-ahead ring plays through without a gap.
TEST_F(RecordedMix, AMusicLongerThanItsRingPlaysThroughFrameForFrameWithoutAGap) {
  ASSERT_TRUE(device_->HasOutput()) << device_->NoOutputReason();
  const std::vector<short> frames = WriteMarkedFrames(scratch_.File("long.wav"), 44100 * 7 / 2);
  channels_.push_back(Open(scratch_.File("long.wav"), SoundRole::Music));
  channels_.back()->Play();
  ASSERT_TRUE(WaitForEnd(*channels_.back()));
  WaitMs(50);
  const std::vector<float> recording = Recording();
  ExpectHeardInOrder(Heard(recording), frames, 1, SoundRole::Music);  // the start fades in
  const auto first =
      std::find_if(recording.begin(), recording.end(), [](float s) { return s != 0.0f; });
  EXPECT_EQ(std::count(first, first + static_cast<std::ptrdiff_t>(frames.size()), 0.0f), 0);
}

// A channel that is stopped and played again, or paused and resumed, is heard on from exactly
// the frame where its fade-out ended: every frame of the file once, in order, none twice or
// lost.
class Seamless : public RecordedMix, public ::testing::WithParamInterface<SoundRole> {};

TEST_P(Seamless, AcrossAStopAndAPauseEveryFrameIsHeardOnceInOrder) {
  ASSERT_TRUE(device_->HasOutput()) << device_->NoOutputReason();
  constexpr std::size_t kFrames = 44100 * 3 / 2;
  const std::vector<short> frames = WriteMarkedFrames(scratch_.File("ramp.wav"), kFrames);
  channels_.push_back(Open(scratch_.File("ramp.wav"), GetParam()));
  sdl::MixerChannel& channel = *channels_.back();
  const auto playTo = [&](std::size_t frame) {
    while (channel.Position() < frame) WaitMs(2);
  };
  channel.Play();
  playTo(kFrames / 4);
  channel.Stop();
  WaitMs(200);
  channel.Play();
  playTo(kFrames / 2);
  device_->Pause(true);
  WaitMs(200);
  device_->Pause(false);
  ASSERT_TRUE(WaitForEnd(channel));
  EXPECT_EQ(channel.Position(), kFrames);
  WaitMs(50);

  const std::vector<float> recording = Recording();
  // It fades in at each of its three starts and out at each of its two halts.
  ExpectHeardInOrder(Heard(recording), frames, 5, GetParam());
  // And it did halt, twice for 200 ms: the recording holds silence between the sounding parts
  // (samples of two channels, for at least 300 ms).
  const auto firstHeard =
      std::find_if(recording.begin(), recording.end(), [](float s) { return s != 0.0f; });
  const auto silent = std::count(firstHeard, recording.end(), 0.0f);
  EXPECT_GT(silent, 2 * 44100 * 3 / 10);
}

INSTANTIATE_TEST_SUITE_P(Roles, Seamless, ::testing::Values(SoundRole::Music, SoundRole::Effect),
                         [](const auto& info) {
                           return std::string(info.param == SoundRole::Music ? "Music" : "Effect");
                         });

// A music stopped as another starts fades out under the new one for 80 ms, without a step:
// the battle's first tick comes a few hundredths of a second after the intro's click has
// stopped the title music, and the battle music then starts under the title's fade instead
// of after a silence.
TEST_F(RecordedMix, AStoppedMusicFadesOutUnderTheNextOne) {
  ASSERT_TRUE(device_->HasOutput()) << device_->NoOutputReason();
  constexpr short kLevel = 16384;  // 0.5 of full scale
  // The old music on the left, the new one on the right, so that the recording tells them apart.
  std::vector<short> old(2 * 2 * 44100, 0), next(2 * 2 * 44100, 0);
  for (std::size_t i = 0; i < old.size(); i += 2) {
    old[i] = kLevel;
    next[i + 1] = kLevel;
  }
  WriteStereo16(scratch_.File("old.wav"), old);
  WriteStereo16(scratch_.File("next.wav"), next);
  channels_.push_back(Open(scratch_.File("old.wav"), SoundRole::Music));
  channels_.push_back(Open(scratch_.File("next.wav"), SoundRole::Music));
  sdl::MixerChannel& oldMusic = *channels_[0];
  sdl::MixerChannel& nextMusic = *channels_[1];
  oldMusic.Play();
  while (oldMusic.Position() < 4410) WaitMs(2);
  oldMusic.Stop();
  nextMusic.Play();
  while (nextMusic.Position() < 8820) WaitMs(2);
  const std::vector<float> recording = Recording();

  const auto frames = static_cast<std::ptrdiff_t>(recording.size() / 2);
  const auto left = [&](std::ptrdiff_t f) { return recording[static_cast<std::size_t>(2 * f)]; };
  const auto right = [&](std::ptrdiff_t f) {
    return recording[static_cast<std::size_t>(2 * f + 1)];
  };
  std::ptrdiff_t full = 0;  // the old music's first frame at its level
  while (full < frames && left(full) < 0.5f - 1e-4f) ++full;
  std::ptrdiff_t fadeStart = full;
  while (fadeStart < frames && left(fadeStart) > 0.5f - 1e-4f) ++fadeStart;
  std::ptrdiff_t fadeEnd = fadeStart;
  while (fadeEnd < frames && left(fadeEnd) != 0.0f) ++fadeEnd;
  std::ptrdiff_t nextStart = 0;
  while (nextStart < frames && right(nextStart) == 0.0f) ++nextStart;
  ASSERT_LT(fadeEnd, frames) << "the old music must have been heard and have ended";
  ASSERT_LT(nextStart, frames) << "the new music must have been heard";

  const auto ms = [](std::ptrdiff_t frameCount) { return 1000.0 * double(frameCount) / 44100.0; };
  EXPECT_NEAR(ms(fadeEnd - fadeStart), 1000.0 * sdl::MixerChannel::kMusicStopSeconds, 1.0);
  // The two calls fall into one mixer buffer or two neighbouring ones (23 ms each): the old
  // music sounds on under the new one for most of its fade.
  EXPECT_GT(ms(fadeEnd - nextStart), 50.0);
  // An 80 ms fade from 0.5 moves the level by 0.5 / 3528 a frame; a step would move it by 0.5.
  float largestStep = 0;
  for (std::ptrdiff_t f = full + 1; f <= fadeEnd; ++f)
    largestStep = std::max(largestStep, std::abs(left(f) - left(f - 1)));
  EXPECT_LE(largestStep, 0.5f / float(FramesOf(sdl::MixerChannel::kMusicStopSeconds)) * 1.01f);
}

}  // namespace
}  // namespace talvek::sound
