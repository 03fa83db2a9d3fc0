#include "tools/soundgen/synth/mastering.h"

#include <ebur128.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "tools/soundgen/synth/filters.h"

namespace talvek::soundgen {

namespace {

double DbToGain(double db) {
  return std::pow(10.0, db / 20.0);
}

// ---- Measuring -----------------------------------------------------------------------------

struct StateDeleter {
  void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};

void AddFrames(ebur128_state* state, const std::vector<float>& interleaved) {
  if (interleaved.empty()) return;
  if (ebur128_add_frames_float(state, interleaved.data(), interleaved.size() / 2) !=
      EBUR128_SUCCESS) {
    throw std::runtime_error("loudness meter: cannot add frames");
  }
}

// ---- Peaks between the samples -------------------------------------------------------------

// Four times oversampling by a Blackman-windowed sinc: the three points between two samples.
constexpr int kTapsPerSide = 16;
constexpr int kOversampling = 4;
using Taps = std::array<double, 2 * kTapsPerSide>;

std::array<Taps, kOversampling - 1> InterpolationTaps() {
  std::array<Taps, kOversampling - 1> taps{};
  for (int p = 1; p < kOversampling; ++p) {
    const double offset = double(p) / kOversampling;
    for (int k = 0; k < 2 * kTapsPerSide; ++k) {
      const double t = double(k - kTapsPerSide + 1) - offset;  // distance from the point
      const double sinc = std::sin(std::numbers::pi * t) / (std::numbers::pi * t);
      const double w = t / kTapsPerSide;
      const double window =
          0.42 + 0.5 * std::cos(std::numbers::pi * w) + 0.08 * std::cos(2.0 * std::numbers::pi * w);
      taps[p - 1][k] = sinc * window;
    }
  }
  return taps;
}

// The largest magnitude of either side at each frame and on the way to the next one.
std::vector<float> PeakEnvelope(const StereoBuffer& buffer) {
  static const auto kTaps = InterpolationTaps();
  const auto frames = static_cast<std::ptrdiff_t>(buffer.Frames());
  std::vector<float> peaks(buffer.Frames(), 0.0f);
  for (int side = 0; side < 2; ++side) {
    const auto at = [&](std::ptrdiff_t i) {
      if (i < 0 || i >= frames) return 0.0;
      const auto frame = static_cast<std::size_t>(i);
      return double(side == 0 ? buffer.Left(frame) : buffer.Right(frame));
    };
    for (std::ptrdiff_t i = 0; i < frames; ++i) {
      double peak = std::fabs(at(i));
      for (const Taps& taps : kTaps) {
        double value = 0.0;
        for (int k = 0; k < 2 * kTapsPerSide; ++k) value += taps[k] * at(i - kTapsPerSide + 1 + k);
        peak = std::max(peak, std::fabs(value));
      }
      float& out = peaks[static_cast<std::size_t>(i)];
      out = std::max(out, static_cast<float>(peak));
    }
  }
  return peaks;
}

// The smallest value within `radius` frames either side of each frame.
std::vector<float> SlidingMinimum(const std::vector<float>& values, std::size_t radius) {
  std::vector<float> out(values.size());
  std::deque<std::size_t> window;  // indices of increasing values
  for (std::size_t j = 0; j < values.size() + radius; ++j) {
    if (j < values.size()) {
      while (!window.empty() && values[window.back()] >= values[j]) window.pop_back();
      window.push_back(j);
    }
    if (j < radius) continue;
    const std::size_t i = j - radius;
    while (window.front() + radius < i) window.pop_front();
    out[i] = values[window.front()];
  }
  return out;
}

// The mean within `radius` frames either side of each frame, counting frames outside as 1.
std::vector<float> MovingAverage(const std::vector<float>& values, std::size_t radius) {
  std::vector<double> sums(values.size() + 1, 0.0);
  for (std::size_t i = 0; i < values.size(); ++i) sums[i + 1] = sums[i] + values[i];
  std::vector<float> out(values.size());
  const double span = double(2 * radius + 1);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::size_t lo = i >= radius ? i - radius : 0;
    const std::size_t hi = std::min(values.size(), i + radius + 1);
    const double outside = span - double(hi - lo);
    out[i] = static_cast<float>((sums[hi] - sums[lo] + outside) / span);
  }
  return out;
}

// Integrated loudness is met to within this, in LU.
constexpr double kLoudnessTolerance = 0.05;
// Our own peak estimate and the meter's differ by a few hundredths of a dB at times: the
// limiter aims this far below the ceiling.
constexpr double kLimiterRoom = 0.1;
constexpr int kMasteringPasses = 12;

}  // namespace

Loudness MeasureLoudness(const StereoBuffer& buffer) {
  const std::unique_ptr<ebur128_state, StateDeleter> state(
      ebur128_init(2, kSampleRate, EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK));
  if (!state) throw std::runtime_error("loudness meter: cannot start");
  constexpr std::size_t kChunk = 8192;
  std::vector<float> interleaved;
  interleaved.reserve(2 * kChunk);
  for (std::size_t i = 0; i < buffer.Frames(); ++i) {
    interleaved.push_back(buffer.Left(i));
    interleaved.push_back(buffer.Right(i));
    if (interleaved.size() == 2 * kChunk) {
      AddFrames(state.get(), interleaved);
      interleaved.clear();
    }
  }
  AddFrames(state.get(), interleaved);
  const std::size_t block = FrameAt(0.4);
  if (buffer.Frames() < block) {
    AddFrames(state.get(), std::vector<float>(2 * (block - buffer.Frames()), 0.0f));
  }
  double lufs = 0.0;
  if (ebur128_loudness_global(state.get(), &lufs) != EBUR128_SUCCESS) {
    throw std::runtime_error("loudness meter: no integrated loudness");
  }
  double peak = 0.0;
  for (unsigned side = 0; side < 2; ++side) {
    double sidePeak = 0.0;
    if (ebur128_true_peak(state.get(), side, &sidePeak) != EBUR128_SUCCESS) {
      throw std::runtime_error("loudness meter: no true peak");
    }
    peak = std::max(peak, sidePeak);
  }
  return {lufs, 20.0 * std::log10(peak)};
}

void LimitTruePeak(StereoBuffer& buffer, double ceiling) {
  // The gain reaches its depth over 1.5 ms before a peak and recovers with an 80 ms time
  // constant after it: quick enough for a crack, slow enough not to be heard as distortion.
  const std::size_t attack = FrameAt(0.0015);
  const double recovery = std::exp(-1.0 / (0.08 * kSampleRate));
  std::vector<float> gain = PeakEnvelope(buffer);
  for (float& g : gain) g = g > ceiling ? static_cast<float>(ceiling / g) : 1.0f;
  // Each frame's gain averages minima that all include the frame's own need, so it never lies
  // above what that frame needs.
  gain = MovingAverage(SlidingMinimum(gain, attack), attack);
  double held = 1.0;
  for (std::size_t i = 0; i < buffer.Frames(); ++i) {
    held = std::min(double(gain[i]), 1.0 - (1.0 - held) * recovery);
    buffer.Left(i) = static_cast<float>(buffer.Left(i) * held);
    buffer.Right(i) = static_cast<float>(buffer.Right(i) * held);
  }
}

namespace {

// One side's filters of a Tone: a low shelf and a bell in Andrew Simper's state-variable forms,
// whose gains hold at the stated frequencies whatever the phase of the filters.
class ToneFilter {
 public:
  explicit ToneFilter(const Tone& tone)
      : shelfA_(DbToGain(-tone.bassCutDb / 2.0)),
        // The shelf's filter runs at the cutoff that puts the shelf's midpoint at bassHz.
        shelfHz_(
            std::atan(std::tan(std::numbers::pi * tone.bassHz / kSampleRate) / std::sqrt(shelfA_)) *
            kSampleRate / std::numbers::pi),
        presenceHz_(tone.presenceHz),
        presenceGain_(DbToGain(tone.presenceDb) - 1.0) {}
  double Process(double input) {
    const double clean = rumble_.Process(input);
    const auto bass = bass_.Process(clean, shelfHz_, kShelfQ);
    const double shelved =
        clean + (shelfA_ - 1.0) * bass.band / kShelfQ + (shelfA_ * shelfA_ - 1.0) * bass.low;
    // The band output's gain at its centre is its q: divided by it, a peak of presenceDb.
    return shelved +
           presenceGain_ * presence_.BandPass(shelved, presenceHz_, kPresenceQ) / kPresenceQ;
  }

 private:
  static constexpr double kShelfQ = 0.707;
  static constexpr double kPresenceQ = 0.5;  // about two octaves wide
  double shelfA_;                            // the square root of the shelf's gain
  double shelfHz_;
  double presenceHz_;
  double presenceGain_;
  FourthOrderHighPass rumble_{30.0};
  StateVariableFilter bass_;
  StateVariableFilter presence_;
};

}  // namespace

void ShapeTone(StereoBuffer& buffer, const Tone& tone) {
  ToneFilter left(tone), right(tone);
  RunOver(buffer, [&](std::size_t i, bool final) {
    const double l = left.Process(buffer.Left(i));
    const double r = right.Process(buffer.Right(i));
    if (final) {
      buffer.Left(i) = static_cast<float>(l);
      buffer.Right(i) = static_cast<float>(r);
    }
  });
}

void Master(StereoBuffer& buffer, double targetLufs, double ceilingDbtp, double edgeSeconds) {
  RemoveDc(buffer, edgeSeconds);
  double aim = ceilingDbtp - kLimiterRoom;
  bool limited = false;
  for (int pass = 0; pass < kMasteringPasses; ++pass) {
    const Loudness now = MeasureLoudness(buffer);
    if (!std::isfinite(now.integratedLufs)) throw std::runtime_error("a silent sound");
    const double gainDb = targetLufs - now.integratedLufs;
    const bool peakHolds = now.truePeakDbtp <= ceilingDbtp;
    if (std::fabs(gainDb) <= kLoudnessTolerance && peakHolds) return;
    if (limited && !peakHolds) aim -= now.truePeakDbtp - ceilingDbtp + 0.02;
    buffer.Scale(DbToGain(gainDb));
    limited = now.truePeakDbtp + gainDb > aim;
    if (limited) LimitTruePeak(buffer, DbToGain(aim));
    RemoveDc(buffer, edgeSeconds);
  }
  throw std::runtime_error("cannot reach the loudness without passing the true-peak ceiling");
}

}  // namespace talvek::soundgen
