#pragma once

#include <cstdint>

namespace talvek::render {

// The game's one pseudo-random generator. It starts from a fixed state, so values drawn before
// the first animated tick are the same in every run; every animated tick reseeds it from the
// time of day.
class RandomGenerator {
 public:
  void Seed(std::uint32_t seed);

  // A whole number from 0 to n - 1, uniformly; 0 for any n below 1.
  int Random(int n);

 private:
  std::uint64_t state_ = 0x853c49e6748fea9bULL;
};

}  // namespace talvek::render
