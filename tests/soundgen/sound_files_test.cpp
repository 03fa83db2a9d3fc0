// The files the build wrote: made again here they come out the same, they are mastered to the
// loudness table below (measured with libebur128, as a loudness meter reads them), and the
// music loops without a seam.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "tests/soundgen/measure.h"
#include "tools/soundgen/sound_catalogue.h"

namespace talvek::soundgen {
namespace {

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

// Every effect at one loudness so that none drowns another, the two music loops 2.5 LU above
// them so that the play leaves room for the music, and every file's true peak at -1 dBTP or
// below.
TEST(SoundFiles, MasteredToTheLoudnessTable) {
  constexpr double kEffect = -22.5, kMusic = -20.0;
  const struct {
    const char* name;
    double lufs;
  } kTable[] = {
      {"talvektitle2.WAV", kMusic}, {"canon.aif", kEffect},    {"painter.wav", kEffect},
      {"explo1.aif", kEffect},      {"laser1.wav", kEffect},   {"Energy_Whip_2.wav", kEffect},
      {"webber.wav", kEffect},      {"dronepop.wav", kEffect}, {"talvektitle.WAV", kMusic},
      {"powerup.wav", kEffect},     {"teleport.wav", kEffect},
  };
  ASSERT_EQ(std::size(kTable), SoundCatalogue().size());
  std::printf("%-18s %10s %10s %10s\n", "file", "LUFS", "dBTP", "DC dBFS");
  for (const auto& row : kTable) {
    const Pcm pcm = ReadFile(row.name);
    ASSERT_GT(pcm.Frames(), 0u) << row.name;
    const Measured m = Measure(pcm);
    std::printf("%-18s %10.2f %10.2f %10.1f\n", row.name, m.integratedLufs, m.truePeakDbtp,
                m.dcDbfs);
    EXPECT_NEAR(m.integratedLufs, row.lufs, 0.5) << row.name;  // the usual tolerance
    EXPECT_LE(m.truePeakDbtp, -1.0) << row.name;
    EXPECT_LT(m.dcDbfs, -90.0) << row.name << " has a DC offset";  // below one 16-bit step
  }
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
