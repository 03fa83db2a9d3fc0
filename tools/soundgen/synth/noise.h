#pragma once

#include <cstdint>

namespace talvek::soundgen {

// White noise from a 64-bit xorshift generator. Every sound seeds its own source with a fixed
// number, so the files are the same on every build.
class Noise {
 public:
  explicit Noise(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 1) {}
  // Uniform in [-1, 1).
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<double>(state_ >> 11) * (2.0 / 9007199254740992.0) - 1.0;
  }
  // Uniform in [0, 1).
  double Unit() { return 0.5 * (Next() + 1.0); }

 private:
  std::uint64_t state_;
};

}  // namespace talvek::soundgen
