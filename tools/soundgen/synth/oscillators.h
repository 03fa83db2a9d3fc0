#pragma once

#include <cmath>
#include <numbers>

namespace talvek::soundgen {

inline double MidiToHz(double note) {
  return 440.0 * std::exp2((note - 69.0) / 12.0);
}

// A phase in cycles, [0, 1). Each waveform reads it; Advance moves it by one sample.
class Phase {
 public:
  explicit Phase(double start = 0.0) : value_(start) {}
  double Value() const { return value_; }
  // Returns the increment of this sample, which the band-limited waveforms need.
  double Advance(double hz, double sampleRate) {
    const double increment = hz / sampleRate;
    value_ += increment;
    value_ -= std::floor(value_);
    return increment;
  }

 private:
  double value_;
};

inline double SineWave(double phase) {
  return std::sin(2.0 * std::numbers::pi * phase);
}

inline double TriangleWave(double phase) {
  return 1.0 - 4.0 * std::fabs(phase - 0.5);
}

// Polynomial band-limited step: removes most of the aliasing of a hard edge at phase 0.
inline double PolyBlep(double phase, double increment) {
  if (increment <= 0.0) return 0.0;
  if (phase < increment) {
    const double t = phase / increment;
    return t + t - t * t - 1.0;
  }
  if (phase > 1.0 - increment) {
    const double t = (phase - 1.0) / increment;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

inline double SawWave(double phase, double increment) {
  return 2.0 * phase - 1.0 - PolyBlep(phase, increment);
}

inline double SquareWave(double phase, double increment, double pulseWidth = 0.5) {
  double value = phase < pulseWidth ? 1.0 : -1.0;
  value += PolyBlep(phase, increment);
  double shifted = phase + 1.0 - pulseWidth;
  shifted -= std::floor(shifted);
  value -= PolyBlep(shifted, increment);
  return value;
}

}  // namespace talvek::soundgen
