// The sound files as a laptop's speakers play them, which lose what lies below about 200 Hz (a
// fourth-order high-pass at 200 Hz stands for them): the music keeps its loudness and leans on
// its melody more than on its bass, the whip does not spit, and the missile hit keeps a body.

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/soundgen/measure.h"
#include "tools/soundgen/sound_catalogue.h"

namespace talvek::soundgen {
namespace {

bool IsMusic(const std::string& name) {
  return name == "talvektitle2.WAV" || name == "talvektitle.WAV";
}

// Every file's loudness as made and through the high-pass, printed so that the next change to
// a sound is measured the same way; the music loses at most 3 LU, or the effects, which lose
// little, would bury it on small speakers.
TEST(SmallSpeakers, TheMusicKeepsItsLoudness) {
  std::printf("%-18s %10s %14s %8s\n", "file", "LUFS", "high-passed", "LU lost");
  for (const SoundFile& entry : SoundCatalogue()) {
    const Pcm pcm = ReadFile(entry.name);
    ASSERT_GT(pcm.Frames(), 0u) << entry.name;
    const double full = Measure(pcm).integratedLufs;
    const double high = Measure(ThroughSmallSpeakers(pcm)).integratedLufs;
    std::printf("%-18s %10.2f %14.2f %8.2f\n", entry.name, full, high, full - high);
    if (IsMusic(entry.name)) {
      EXPECT_LE(full - high, 3.0) << entry.name;
    }
  }
}

// The melody and the pads in the middle carry the music, the bass under them does not hold
// most of its energy, and nothing is left below 30 Hz, where no speaker plays.
TEST(SmallSpeakers, TheMusicLeansOnItsMiddle) {
  const struct {
    const char* name;
    double mostBelow150Hz, leastFrom400HzTo5kHz, mostBelow60Hz;
  } kLimits[] = {
      {"talvektitle2.WAV", 0.25, 0.45, 0.12},
      {"talvektitle.WAV", 0.40, 0.35, 0.16},
  };
  for (const auto& limits : kLimits) {
    const PowerSpectrum spectrum(ReadFile(limits.name));
    const double below20 = spectrum.Share(0.0, 20.0), below60 = spectrum.Share(0.0, 60.0);
    const double below150 = spectrum.Share(0.0, 150.0), middle = spectrum.Share(400.0, 5000.0);
    std::printf(
        "%s: %.1f %% of the energy below 20 Hz, %.1f %% below 60 Hz, %.1f %% below 150 Hz, "
        "%.1f %% from 0.4 to 5 kHz\n",
        limits.name, 100 * below20, 100 * below60, 100 * below150, 100 * middle);
    EXPECT_LE(below150, limits.mostBelow150Hz) << limits.name;
    EXPECT_GE(middle, limits.leastFrom400HzTo5kHz) << limits.name;
    EXPECT_LE(below60, limits.mostBelow60Hz) << limits.name;
    EXPECT_LT(below20, 0.005) << limits.name;
  }
}

// The whip cracks without spitting: no sample steps far from the one before, and the energy
// sits low enough that the crack does not hiss; yet it is still a crack, bright and early.
TEST(SmallSpeakers, TheWhipCracksWithoutSpitting) {
  const Pcm pcm = ReadFile("Energy_Whip_2.wav");
  ASSERT_GT(pcm.Frames(), 0u);
  const PowerSpectrum spectrum(pcm);
  std::printf(
      "Energy_Whip_2: centroid %.0f Hz, %.1f %% of the energy above 2 kHz, %.1f %% from "
      "2 to 5 kHz, %.2f %% above 10 kHz, largest step %.3f of full scale\n",
      spectrum.CentroidHz(), 100 * spectrum.Share(2000.0, 30000.0),
      100 * spectrum.Share(2000.0, 5000.0), 100 * spectrum.Share(10000.0, 30000.0),
      LargestStep(pcm));
  EXPECT_LT(spectrum.CentroidHz(), 2500.0);
  EXPECT_LE(LargestStep(pcm), 0.25);
  EXPECT_LT(spectrum.Share(10000.0, 30000.0), 0.01);
  // The crack: the loudest 10 ms lie in the first 150 ms, and bright.
  std::size_t loudest = 0;
  constexpr std::size_t kTenMs = 441;
  for (std::size_t at = 0; at + kTenMs <= pcm.Frames(); at += kTenMs)
    if (Rms(pcm, at, at + kTenMs) > Rms(pcm, loudest, loudest + kTenMs)) loudest = at;
  EXPECT_LT(double(loudest) / 44100.0, 0.15);
  EXPECT_GT(spectrum.Share(2000.0, 30000.0), 0.25);
}

// The missile hit keeps its sub-bass boom, and above it a body of 150 to 400 Hz and a crackle
// of 1 to 3 kHz that die away over a third of a second: on small speakers it is a blast with a
// tail, about as loud as the launch, not a short tock.
TEST(SmallSpeakers, TheMissileHitHasABody) {
  const Pcm hit = ReadFile("explo1.aif");
  ASSERT_GT(hit.Frames(), 0u);
  const double hitLufs = Measure(ThroughSmallSpeakers(hit)).integratedLufs;
  const double launchLufs = Measure(ThroughSmallSpeakers(ReadFile("canon.aif"))).integratedLufs;
  const PowerSpectrum boom(hit.Part(0.0, 0.3)), tail(hit.Part(0.2, 0.4));
  const PowerSpectrum first(hit.Part(0.0, 0.1)), later(hit.Part(0.3, 0.4));
  const double bodyFalls = first.LevelDb(150.0, 400.0) - later.LevelDb(150.0, 400.0);
  std::printf(
      "through the high-pass: explo1 %.2f LUFS, canon %.2f LUFS; explo1's first 0.3 s "
      "%.1f %% below 100 Hz; from 0.2 to 0.4 s %.1f %% from 150 to 400 Hz and %.1f %% "
      "from 1 to 3 kHz; the body 0.3 s on %.1f dB under its first 0.1 s\n",
      hitLufs, launchLufs, 100 * boom.Share(0.0, 100.0), 100 * tail.Share(150.0, 400.0),
      100 * tail.Share(1000.0, 3000.0), bodyFalls);
  EXPECT_NEAR(hitLufs, launchLufs, 1.0);
  EXPECT_GT(boom.Share(0.0, 100.0), 0.25);
  EXPECT_GT(tail.Share(150.0, 400.0), 0.15);
  EXPECT_GT(tail.Share(1000.0, 3000.0), 0.05);
  EXPECT_LT(bodyFalls, 12.0);
}

}  // namespace
}  // namespace talvek::soundgen
