// The files the build wrote: made again here they come out the same, they are mastered to the
// loudness table below (measured with libebur128, as a loudness meter reads them), and the
// music loops without a seam.

#include <ebur128.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/soundgen/sound_catalogue.h"
#include "tools/soundgen/synth/filters.h"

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

struct Measured {
  double integratedLufs;
  double truePeakDbtp;
  double dcDbfs;  // the larger of the two sides' mean, against full scale
};

// A file as a loudness meter reads it; a sound shorter than the meter's 400 ms block is
// followed by silence until the block is full, as it is heard.
Measured Measure(const Pcm& pcm) {
  const std::unique_ptr<ebur128_state, void (*)(ebur128_state*)> meter(
      ebur128_init(2, 44100, EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK),
      [](ebur128_state* state) { ebur128_destroy(&state); });
  if (!meter) throw std::runtime_error("libebur128 cannot start a meter");
  std::vector<std::int16_t> samples = pcm.samples;
  samples.resize(std::max<std::size_t>(samples.size(), 2 * 17640), 0);
  ebur128_add_frames_short(meter.get(), samples.data(), samples.size() / 2);
  Measured m{};
  ebur128_loudness_global(meter.get(), &m.integratedLufs);
  double peak = 0.0;
  for (unsigned side = 0; side < 2; ++side) {
    double sidePeak = 0.0;
    ebur128_true_peak(meter.get(), side, &sidePeak);
    peak = std::max(peak, sidePeak);
  }
  m.truePeakDbtp = Db(peak);
  double dc = 0.0;
  for (std::size_t side = 0; side < 2; ++side) {
    double sum = 0.0;
    for (std::size_t i = side; i < pcm.samples.size(); i += 2) sum += pcm.samples[i];
    dc = std::max(dc, std::fabs(sum / double(pcm.Frames())) / 32768.0);
  }
  m.dcDbfs = Db(dc);
  return m;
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

// The file through a 200 Hz high-pass (12 dB an octave), as a small speaker plays it.
Pcm HighPassed(const Pcm& pcm) {
  StateVariableFilter left, right;
  Pcm out = pcm;
  for (std::size_t i = 0; i < pcm.Frames(); ++i) {
    const auto at = [&](StateVariableFilter& f, std::size_t k) {
      const double y = f.HighPass(pcm.samples[k] / 32768.0, 200.0);
      return static_cast<std::int16_t>(
          std::lround(std::clamp(y, -1.0, 32767.0 / 32768.0) * 32768.0));
    };
    out.samples[2 * i] = at(left, 2 * i);
    out.samples[2 * i + 1] = at(right, 2 * i + 1);
  }
  return out;
}

// The missile hit has a body above the sub-bass, so that a laptop's speakers, which lose what
// lies below about 200 Hz, still play it about as loud as the launch.
TEST(SoundFiles, TheMissileHitIsAsLoudAsTheLaunchOnSmallSpeakers) {
  const double hit = Measure(HighPassed(ReadFile("explo1.aif"))).integratedLufs;
  const double launch = Measure(HighPassed(ReadFile("canon.aif"))).integratedLufs;
  std::printf("through a 200 Hz high-pass: explo1 %.2f LUFS, canon %.2f LUFS\n", hit, launch);
  EXPECT_NEAR(hit, launch, 2.0);
  // And the sub-bass no longer holds nearly all of it.
  const Pcm pcm = ReadFile("explo1.aif");
  StateVariableFilter below60;
  double all = 0.0, sub = 0.0;
  for (std::size_t i = 0; i < pcm.samples.size(); i += 2) {
    const double x = pcm.samples[i] / 32768.0;
    const double low = below60.LowPass(x, 60.0);
    all += x * x;
    sub += low * low;
  }
  std::printf("explo1: %.0f %% of the energy below 60 Hz\n", 100.0 * sub / all);
  EXPECT_LT(sub / all, 0.5);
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
