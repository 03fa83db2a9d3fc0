#include "render/random.h"

namespace talvek::render {

namespace {
constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kIncrement = 1442695040888963407ULL;

// PCG32 output step: a permuted, rotated view of the 64-bit LCG state.
std::uint32_t Output(std::uint64_t state) {
  const auto xorshifted = static_cast<std::uint32_t>(((state >> 18u) ^ state) >> 27u);
  const auto rot = static_cast<std::uint32_t>(state >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}
}  // namespace

void RandomGenerator::Seed(std::uint32_t seed) {
  state_ = 0;
  state_ = state_ * kMultiplier + kIncrement;
  state_ += seed;
  state_ = state_ * kMultiplier + kIncrement;
}

int RandomGenerator::Random(int n) {
  if (n < 1) return 0;
  state_ = state_ * kMultiplier + kIncrement;
  // Lemire's multiply-shift maps 32 random bits onto 0..n-1 without a division.
  const std::uint64_t product =
      static_cast<std::uint64_t>(Output(state_)) * static_cast<std::uint32_t>(n);
  return static_cast<int>(product >> 32);
}

}  // namespace talvek::render
