// The files the build wrote: made again here they come out the same, none clips, the effects
// are evenly loud with the music a little below, and the music loops without a seam.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/soundgen/sound_catalogue.h"

namespace talvek::soundgen {
namespace {

struct Pcm {
  std::vector<std::int16_t> samples;  // interleaved stereo
  std::size_t Frames() const { return samples.size() / 2; }
};

Pcm ReadFile(const std::string& name) {
  const std::string path = std::string(TALVEK_SOUND_DIR) + "/" + name;
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) ADD_FAILURE() << path << ": " << sf_strerror(nullptr);
  Pcm pcm;
  if (file == nullptr) return pcm;
  pcm.samples.resize(static_cast<std::size_t>(info.frames) * 2);
  sf_readf_short(file, pcm.samples.data(), info.frames);
  sf_close(file);
  return pcm;
}

double Rms(const Pcm& pcm, std::size_t first, std::size_t last) {
  double sum = 0.0;
  for (std::size_t i = 2 * first; i < 2 * last; ++i) sum += double(pcm.samples[i]) * pcm.samples[i];
  return std::sqrt(sum / double(2 * (last - first))) / 32768.0;
}

double Db(double ratio) {
  return 20.0 * std::log10(ratio);
}

TEST(SoundFiles, RenderingAgainGivesTheSameSamples) {
  for (const SoundFile& entry : SoundCatalogue()) {
    const Pcm written = ReadFile(entry.name);
    const StereoBuffer rendered = RenderFinished(entry);
    ASSERT_EQ(written.Frames(), rendered.Frames()) << entry.name;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < rendered.Frames(); ++i) {
      const auto left = static_cast<std::int16_t>(std::lround(rendered.Left(i) * 32767.0));
      const auto right = static_cast<std::int16_t>(std::lround(rendered.Right(i) * 32767.0));
      differing += (written.samples[2 * i] != left) + (written.samples[2 * i + 1] != right);
    }
    EXPECT_EQ(differing, 0u) << entry.name;
  }
}

TEST(SoundFiles, NoneClipsAndTheEffectsAreEvenlyLoudAboveTheMusic) {
  double quietestEffect = 1.0;
  double loudestEffect = 0.0;
  double loudestMusic = 0.0;
  for (const SoundFile& entry : SoundCatalogue()) {
    const Pcm pcm = ReadFile(entry.name);
    ASSERT_GT(pcm.Frames(), 0u) << entry.name;
    const auto peak = std::ranges::max(pcm.samples, {}, [](std::int16_t s) { return std::abs(s); });
    EXPECT_LT(std::abs(peak), 32000) << entry.name << " reaches full scale";
    const double rms = Rms(pcm, 0, pcm.Frames());
    const bool music = pcm.Frames() > 60 * 44100;
    if (music) {
      loudestMusic = std::max(loudestMusic, rms);
    } else {
      quietestEffect = std::min(quietestEffect, rms);
      loudestEffect = std::max(loudestEffect, rms);
    }
  }
  EXPECT_GT(Db(quietestEffect), -24.0) << "an effect is nearly silent";
  EXPECT_LT(Db(loudestEffect / quietestEffect), 1.5) << "effects differ in loudness";
  EXPECT_GT(Db(quietestEffect / loudestMusic), 1.0) << "music is not below the effects";
}

// When the music loops it goes from its last sample to its first: both must be silence, and
// the music either side of the seam must be equally full, not a fade out and in again.
TEST(SoundFiles, MusicLoopsWithoutASeam) {
  for (const char* name : {"talvektitle2.WAV", "talvektitle.WAV"}) {
    const Pcm pcm = ReadFile(name);
    ASSERT_GT(pcm.Frames(), 44100u) << name;
    EXPECT_EQ(pcm.samples[0], 0) << name;
    EXPECT_EQ(pcm.samples[1], 0) << name;
    EXPECT_EQ(pcm.samples[pcm.samples.size() - 2], 0) << name;
    EXPECT_EQ(pcm.samples[pcm.samples.size() - 1], 0) << name;
    // 12 ms to 0.5 s from either end, past the short fades that make the edges silent.
    const std::size_t edge = 530;
    const std::size_t span = 22050;
    const double head = Rms(pcm, edge, span);
    const double tail = Rms(pcm, pcm.Frames() - span, pcm.Frames() - edge);
    EXPECT_GT(Db(head), -30.0) << name << " starts nearly silent";
    EXPECT_LT(std::fabs(Db(head / tail)), 3.0) << name << " changes level at the loop point";
    // No step at the seam: the samples next to it are small.
    for (std::size_t i = 0; i < 8; ++i) {
      EXPECT_LT(std::abs(pcm.samples[i]), 200) << name;
      EXPECT_LT(std::abs(pcm.samples[pcm.samples.size() - 1 - i]), 200) << name;
    }
  }
}

}  // namespace
}  // namespace talvek::soundgen
