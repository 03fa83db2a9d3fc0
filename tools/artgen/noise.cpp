/*
 * Supplies repeatable randomness from two sources. Rng steps a stored state, so each draw depends
 * on how many came before it, while ValueNoise holds only a seed and gives a point the same value
 * in whatever order points are asked for. Fractal and Ridged both layer At, which blends hashed
 * lattice corners.
 */
#include "tools/artgen/noise.h"

#include <algorithm>
#include <cmath>

namespace talvek::artgen {

std::uint64_t Rng::Next() {
  std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

double Rng::Uniform() {
  // The top 53 bits fit a double exactly; scaling by 2^-53 makes the largest result 1 - 2^-53, so
  // 1 is never returned.
  return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
}

int Rng::Int(int lo, int hi) {
  // Needs lo <= hi: hi = lo - 1 would make the modulus zero. Int(3, 6) adds 3 to Next() % 4.
  return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
}

float ValueNoise::Lattice(int x, int y) const {
  std::uint32_t h = seed_ ^ (static_cast<std::uint32_t>(x) * 0x8da6b343u) ^
                    (static_cast<std::uint32_t>(y) * 0xd8163841u);
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  h *= 0x297a2d39u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xffffffu) * (1.0f / 16777215.0f);
}

float ValueNoise::At(float x, float y) const {
  // Floor, not a plain cast, keeps cells continuous below zero: -0.25 lies in cell -1 at fraction
  // 0.75.
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  const int ix = static_cast<int>(fx);
  const int iy = static_cast<int>(fy);
  float tx = x - fx;
  float ty = y - fy;
  // This fade has zero slope at both cell edges, which hides creases between cells.
  tx = tx * tx * (3.0f - 2.0f * tx);
  ty = ty * ty * (3.0f - 2.0f * ty);
  const float a = Lattice(ix, iy);
  const float b = Lattice(ix + 1, iy);
  const float c = Lattice(ix, iy + 1);
  const float d = Lattice(ix + 1, iy + 1);
  return Lerp(Lerp(a, b, tx), Lerp(c, d, tx), ty);
}

float ValueNoise::Fractal(float x, float y, int octaves, float gain, float lacunarity) const {
  float sum = 0.0f;
  float amplitude = 1.0f;
  float total = 0.0f;
  for (int i = 0; i < octaves; ++i) {
    // Each octave is shifted so that the lattice corners of the octaves never line up.
    sum += amplitude * At(x + 17.31f * i, y - 9.17f * i);
    total += amplitude;
    amplitude *= gain;
    // Turn each octave against the last so that the lattice's rows never line up.
    const float rx = 0.8f * x - 0.6f * y, ry = 0.6f * x + 0.8f * y;
    x = rx * lacunarity;
    y = ry * lacunarity;
  }
  // Four octaves at gain 0.5 weigh 1.875 in total; zero octaves would divide 0 by 0.
  return sum / total;
}

float ValueNoise::Ridged(float x, float y, int octaves) const {
  float sum = 0.0f;
  float amplitude = 1.0f;
  float total = 0.0f;
  for (int i = 0; i < octaves; ++i) {
    // The fold peaks at 1 where the noise is 0.5; squaring narrows the ridge, so noise of 0.4
    // gives 0.8, then 0.64.
    const float n = 1.0f - std::fabs(2.0f * At(x + 5.7f * i, y + 3.3f * i) - 1.0f);
    sum += amplitude * n * n;
    total += amplitude;
    amplitude *= 0.5f;
    const float rx = 0.8f * x - 0.6f * y, ry = 0.6f * x + 0.8f * y;
    x = rx * 2.0f;
    y = ry * 2.0f;
  }
  return sum / total;
}

float Clamp01(float x) {
  return std::clamp(x, 0.0f, 1.0f);
}

float Smoothstep(float e0, float e1, float x) {
  const float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3.0f - 2.0f * t);
}

float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

}  // namespace talvek::artgen
