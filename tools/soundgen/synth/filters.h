#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/soundgen/synth/stereo_buffer.h"

namespace talvek::soundgen {

// State-variable filter in the trapezoidal (zero-delay feedback) form: stable for every cutoff
// below Nyquist and every resonance, and cheap to sweep per sample.
class StateVariableFilter {
 public:
  struct Outputs {
    double low;
    double band;
    double high;
  };

  // q of 0.707 is flat; higher values ring at the cutoff.
  Outputs Process(double input, double cutoffHz, double q) {
    const double limited = std::clamp(cutoffHz, 10.0, 0.45 * kSampleRate);
    const double g = std::tan(std::numbers::pi * limited / kSampleRate);
    const double k = 1.0 / std::max(q, 0.05);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = input - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return {v2, v1, input - k * v1 - v2};
  }
  double LowPass(double input, double cutoffHz, double q = 0.707) {
    return Process(input, cutoffHz, q).low;
  }
  double BandPass(double input, double cutoffHz, double q) {
    return Process(input, cutoffHz, q).band;
  }
  double HighPass(double input, double cutoffHz, double q = 0.707) {
    return Process(input, cutoffHz, q).high;
  }

 private:
  double ic1_ = 0.0;
  double ic2_ = 0.0;
};

// Fourth-order Linkwitz-Riley high-pass, 24 dB per octave: two flat second-order sections in a
// row, 6 dB down at the cutoff, as a loudspeaker's crossover. At 200 Hz it is how a laptop's
// speakers lose the bass; at 30 Hz it keeps rumble out of a mix.
class FourthOrderHighPass {
 public:
  explicit FourthOrderHighPass(double cutoffHz) : cutoffHz_(cutoffHz) {}
  double Process(double input) {
    return second_.HighPass(first_.HighPass(input, cutoffHz_), cutoffHz_);
  }

 private:
  double cutoffHz_;
  StateVariableFilter first_;
  StateVariableFilter second_;
};

// One-pole low-pass: a gentle 6 dB per octave slope for smoothing and damping.
class OnePoleLowPass {
 public:
  double Process(double input, double cutoffHz) {
    const double a = std::exp(-2.0 * std::numbers::pi * cutoffHz / kSampleRate);
    state_ = input + a * (state_ - input);
    return state_;
  }

 private:
  double state_ = 0.0;
};

}  // namespace talvek::soundgen
