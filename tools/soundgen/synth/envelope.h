#pragma once

#include <algorithm>
#include <cmath>

namespace talvek::soundgen {

// Attack, decay, sustain, release, in seconds and a sustain level in [0, 1]. The gate is the
// time the note is held; the release starts then from whatever level was reached and ends at
// exactly zero, so a note never ends with a step.
struct Adsr {
  double attack = 0.005;
  double decay = 0.1;
  double sustain = 0.7;
  double release = 0.1;

  double Held(double t) const {
    if (t < attack) return t / attack;
    const double x = (t - attack) / std::max(decay, 1e-6);
    if (x < 1.0) return sustain + (1.0 - sustain) * (1.0 - x) * (1.0 - x);
    return sustain;
  }
  double At(double t, double gate) const {
    if (t < 0.0) return 0.0;
    if (t < gate) return Held(t);
    const double x = (t - gate) / std::max(release, 1e-6);
    if (x >= 1.0) return 0.0;
    return Held(gate) * (1.0 - x) * (1.0 - x);
  }
  double Length(double gate) const { return gate + release; }
};

// An exponential decay that falls to 1/e after tau seconds.
inline double Decay(double t, double tau) {
  return t < 0.0 ? 0.0 : std::exp(-t / tau);
}

// Linear interpolation from a to b as t goes from 0 to 1, held outside.
inline double Ramp(double a, double b, double t) {
  return a + (b - a) * std::clamp(t, 0.0, 1.0);
}

// Exponential glide from a to b (both positive), natural for pitch and cutoff sweeps.
inline double Glide(double a, double b, double t) {
  return a * std::pow(b / a, std::clamp(t, 0.0, 1.0));
}

}  // namespace talvek::soundgen
