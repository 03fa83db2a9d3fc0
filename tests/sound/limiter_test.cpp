// The limiter on the mix: nothing it passes exceeds its ceiling, however loud and sudden the
// mix, and a mix under the ceiling passes bit for bit, in whatever pieces the audio thread
// hands it over.

#include "sound/limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace talvek::sound {
namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979;

using Signal = std::vector<float>;  // interleaved stereo

Signal Make(std::size_t frames, const std::function<float(std::size_t frame, int channel)>& at) {
  Signal s(2 * frames);
  for (std::size_t f = 0; f < frames; ++f)
    for (int c = 0; c < 2; ++c) s[2 * f + c] = at(f, c);
  return s;
}

// Runs the signal through a fresh limiter in pieces of varying size, as the mixer's callback
// hands them over.
Signal Limited(Signal s) {
  Limiter limiter(2, kRate);
  std::mt19937 pieces(7);
  for (std::size_t f = 0; f < s.size() / 2;) {
    const std::size_t n = std::min<std::size_t>(1 + pieces() % 1500, s.size() / 2 - f);
    limiter.Process(s.data() + 2 * f, n);
    f += n;
  }
  return s;
}

float Peak(const Signal& s, std::size_t fromFrame = 0) {
  float peak = 0;
  for (std::size_t i = 2 * fromFrame; i < s.size(); ++i) peak = std::max(peak, std::abs(s[i]));
  return peak;
}

// Three tones whose amplitudes add up to just under the ceiling: however their phases meet,
// the rebuilt wave never reaches it, on the samples or between them.
TEST(Limiter, AMixUnderTheCeilingPassesBitForBitAfterTheLookAhead) {
  const Signal in = Make(3 * kRate, [](std::size_t f, int c) {
    const double t = double(f) / kRate;
    return static_cast<float>(0.28 * std::sin(2 * kPi * 97.0 * t + c) +
                              0.28 * std::sin(2 * kPi * 1330.0 * t + 2 * c) +
                              0.28 * std::sin(2 * kPi * 5210.0 * t + 3 * c));
  });
  ASSERT_GT(Peak(in), 0.8f);
  const Signal out = Limited(in);
  const std::size_t delay = Limiter(2, kRate).Delay();
  EXPECT_EQ(delay, 88u + Limiter::kTapsAhead);  // 2 ms and the reach of the interpolation
  for (std::size_t i = 0; i < 2 * delay; ++i) ASSERT_EQ(out[i], 0.0f) << i;
  for (std::size_t i = 2 * delay; i < out.size(); ++i) ASSERT_EQ(out[i], in[i - 2 * delay]) << i;
}

struct LoudMix {
  const char* name;
  std::function<float(std::size_t frame, int channel)> at;
};

const LoudMix kLoudMixes[] = {
    {"ElevenTonesInPhase",
     [](std::size_t f, int c) {
       float sum = 0;
       for (int k = 1; k <= 11; ++k)
         sum += 0.3f * static_cast<float>(std::sin(2 * kPi * 110.0 * k * double(f) / kRate + c));
       return sum;
     }},
    {"SuddenStepFromSilence",
     [](std::size_t f, int) { return f < kRate / 2 ? 0.0f : (f / 50 % 2 == 0 ? 4.0f : -4.0f); }},
    {"SingleSampleSpikes",
     [](std::size_t f, int c) { return f % 997 == 0 && c == 0 ? 9.0f : 0.1f; }},
    {"LoudNoise",
     [noise = std::mt19937(3)](std::size_t, int) mutable {
       return std::uniform_real_distribution<float>(-3.0f, 3.0f)(noise);
     }},
    {"OneChannelLoudTheOtherQuiet",
     [](std::size_t f, int c) {
       return c == 1 ? 0.01f
                     : 2.5f * static_cast<float>(std::sin(2 * kPi * 60.0 * double(f) / kRate));
     }},
    // Every other case is loud in the left channel: this one catches a limiter that judges
    // the left alone.
    {"OnlyTheRightChannelLoud",
     [](std::size_t f, int c) {
       return c == 0 ? 0.01f
                     : 2.5f * static_cast<float>(std::sin(2 * kPi * 60.0 * double(f) / kRate));
     }},
};

void PrintTo(const LoudMix& mix, std::ostream* out) {
  *out << mix.name;
}

class LoudMixTest : public ::testing::TestWithParam<LoudMix> {};

TEST_P(LoudMixTest, NeverExceedsTheCeiling) {
  const Signal in = Make(2 * kRate, GetParam().at);
  ASSERT_GT(Peak(in), 1.0f) << "the case must be one that would clip";
  EXPECT_LE(Peak(Limited(in)), Limiter::kCeiling * 1.000001f);
}

INSTANTIATE_TEST_SUITE_P(Mixes, LoudMixTest, ::testing::ValuesIn(kLoudMixes),
                         [](const auto& info) { return std::string(info.param.name); });

// The level a converter rebuilds between the samples, measured far more finely than the
// limiter estimates it: sixteen points between two frames, each from a long Blackman-windowed
// sinc, over `frames` frames from `fromFrame` on.
float TruePeak(const Signal& s, std::size_t fromFrame, std::size_t frames) {
  constexpr int kSide = 32, kPoints = 16;
  const auto end = static_cast<std::ptrdiff_t>(std::min(s.size() / 2 - kSide, fromFrame + frames));
  float peak = 0;
  for (int c = 0; c < 2; ++c) {
    for (auto f = static_cast<std::ptrdiff_t>(std::max<std::size_t>(fromFrame, kSide)); f < end;
         ++f) {
      for (int p = 0; p < kPoints; ++p) {
        double value = 0;
        for (int k = -kSide + 1; k <= kSide; ++k) {
          const double x = k - double(p) / kPoints;
          const double sinc = x == 0 ? 1.0 : std::sin(kPi * x) / (kPi * x);
          const double w =
              0.42 + 0.5 * std::cos(kPi * x / kSide) + 0.08 * std::cos(2 * kPi * x / kSide);
          value += sinc * w * s[2 * (f + k) + c];
        }
        peak = std::max(peak, static_cast<float>(std::abs(value)));
      }
    }
  }
  return peak;
}

struct OverCase {
  const char* name;
  double frequency, phase, amplitude;
  std::size_t start;  // the frame where the tone sets in, out of silence
};

// Tones whose samples all stay under the ceiling while the wave between them rises well over
// it, as a sample-peak limiter would let through.
const OverCase kOverCases[] = {
    {"AQuarterOfTheRateBetweenItsSamples", kRate / 4.0, kPi / 4, 1.1, 0},
    {"ASixthOfTheRateAcrossItsCrest", kRate / 6.0, 0.0, 1.0, 0},
    {"ASuddenOnsetOutOfSilence", kRate / 4.0, kPi / 4, 1.1, kRate / 5},
};

void PrintTo(const OverCase& c, std::ostream* out) {
  *out << c.name;
}

class InterSampleOvers : public ::testing::TestWithParam<OverCase> {};

TEST_P(InterSampleOvers, AreBroughtUnderTheCeiling) {
  const OverCase& c = GetParam();
  const Signal in = Make(kRate / 2, [&](std::size_t f, int) {
    if (f < c.start) return 0.0f;
    return static_cast<float>(c.amplitude *
                              std::sin(2 * kPi * c.frequency * double(f) / kRate + c.phase));
  });
  // The stretch measured: the onset and what follows it.
  const std::size_t from = c.start > 0 ? c.start - 500 : 0, frames = 2000;
  ASSERT_LT(Peak(in), Limiter::kCeiling) << "every sample must stay under the ceiling";
  ASSERT_GT(TruePeak(in, from, frames), 1.1f * Limiter::kCeiling)
      << "the wave must rise over it between them";
  // Within a tenth of a dB, what the limiter's own estimate at four times the rate may miss.
  const std::size_t delay = Limiter(2, kRate).Delay();
  EXPECT_LE(TruePeak(Limited(in), from + delay, frames), Limiter::kCeiling * 1.012f);
}

INSTANTIATE_TEST_SUITE_P(Tones, InterSampleOvers, ::testing::ValuesIn(kOverCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The largest over that quiet samples can make: twelve samples alternating in sign, the sign
// turning once in the middle, so that the point halfway between the middle two gathers the
// whole weight of the interpolation, nearly twice the samples' level. Samples at less than
// half the ceiling still rise over it there, and the limiter must not take them for quiet:
// it turns each burst down by the gain its estimate of that point asks for. (The wave between
// such samples rises higher still than four points a frame can show; that is the estimate's
// limit, which real mixes do not reach.)
TEST(Limiter, CatchesTheOverOfQuietSamplesWhoseSignsAllAddUp) {
  constexpr std::size_t kEvery = 1000, kBurst = 12;
  const Signal in = Make(kRate / 2, [](std::size_t f, int) {
    const std::size_t j = f % kEvery;
    if (f < kEvery || j >= kBurst) return 0.0f;
    const bool up = (j % 2 == 1) == (j < kBurst / 2);
    return up ? 0.47f : -0.47f;
  });
  ASSERT_LT(Peak(in), 0.55f * Limiter::kCeiling);
  ASSERT_GT(TruePeak(in, kEvery - 20, 60), 1.05f * Limiter::kCeiling);
  EXPECT_LT(Peak(Limited(in)), 0.95f * 0.47f);
}

// A loud tone is turned down, not cut off at the top: its shape, and so its sound, stays.
TEST(Limiter, TurnsASteadyLoudToneDownEvenly) {
  const Signal in = Make(kRate, [](std::size_t f, int) {
    return 1.6f * static_cast<float>(std::sin(2 * kPi * 440.0 * double(f) / kRate));
  });
  const Signal out = Limited(in);
  const std::size_t delay = Limiter(2, kRate).Delay();
  float lowest = 1, highest = 0;
  for (std::size_t f = kRate / 2; f < out.size() / 2; ++f) {
    const float x = in[2 * (f - delay)];
    if (std::abs(x) < 0.5f) continue;  // the gain is read where it is well defined
    const float gain = out[2 * f] / x;
    lowest = std::min(lowest, gain);
    highest = std::max(highest, gain);
  }
  EXPECT_NEAR(highest, Limiter::kCeiling / 1.6f, 0.01f);
  EXPECT_LT(highest - lowest, 0.01f * highest);
}

TEST(Limiter, GivesTheMixBackWholeOnceALoudPassageIsOver) {
  const Signal in = Make(4 * kRate, [](std::size_t f, int) {
    const float tone = static_cast<float>(std::sin(2 * kPi * 220.0 * double(f) / kRate));
    return f < kRate / 2 ? 3.0f * tone : 0.5f * tone;
  });
  const Signal out = Limited(in);
  const std::size_t delay = Limiter(2, kRate).Delay();
  // The gain rises back within a few release times, smoothly, and then is exactly 1.
  const std::size_t whole =
      kRate / 2 + static_cast<std::size_t>(20 * Limiter::kReleaseSeconds * kRate);
  for (std::size_t i = 2 * whole; i < out.size(); ++i) ASSERT_EQ(out[i], in[i - 2 * delay]) << i;
  const auto soonAfter = out.begin() + 2 * (kRate / 2 + kRate / 3);
  EXPECT_GT(Peak(Signal(soonAfter, soonAfter + 2 * kRate / 10)), 0.45f);
}

}  // namespace
}  // namespace talvek::sound
