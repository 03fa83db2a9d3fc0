#pragma once

#include <cstdint>

namespace talvek::artgen {

// A small deterministic generator (splitmix64): the same seed gives the same art on every
// machine, which the standard distributions do not promise.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next();
  double Uniform();  // [0, 1)
  double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
  int Int(int lo, int hi);  // [lo, hi]

 private:
  std::uint64_t state_;
};

// Value noise on an integer lattice hashed from the seed: smooth, unbounded, never periodic.
class ValueNoise {
 public:
  explicit ValueNoise(std::uint32_t seed) : seed_(seed) {}
  // In [0, 1].
  float At(float x, float y) const;
  // Fractal sum of octaves, normalised to [0, 1].
  float Fractal(float x, float y, int octaves, float gain = 0.5f, float lacunarity = 2.0f) const;
  // Ridged fractal: sharp bright filaments, in [0, 1].
  float Ridged(float x, float y, int octaves) const;

 private:
  float Lattice(int x, int y) const;
  std::uint32_t seed_;
};

float Smoothstep(float e0, float e1, float x);
float Clamp01(float x);
float Lerp(float a, float b, float t);

}  // namespace talvek::artgen
