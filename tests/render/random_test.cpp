#include "render/random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

namespace talvek::render {
namespace {

std::vector<int> Draws(RandomGenerator& generator, int n, int count) {
  std::vector<int> values;
  for (int i = 0; i < count; ++i) values.push_back(generator.Random(n));
  return values;
}

TEST(RandomGeneratorTest, BelowTwoThereIsOnlyZero) {
  RandomGenerator generator;
  for (const int n : {1, 0, -1, -1000, INT_MIN}) {
    for (int i = 0; i < 100; ++i) ASSERT_EQ(0, generator.Random(n)) << n;
  }
}

TEST(RandomGeneratorTest, ValuesStayInRangeAndReachBothEnds) {
  RandomGenerator generator;
  for (const int n : {2, 3, 7, 1000, INT_MAX}) {
    int low = INT_MAX;
    int high = -1;
    for (int i = 0; i < 20000; ++i) {
      const int value = generator.Random(n);
      ASSERT_GE(value, 0) << n;
      ASSERT_LT(value, n) << n;
      low = std::min(low, value);
      high = std::max(high, value);
    }
    if (n <= 1000) {
      EXPECT_EQ(0, low) << n;
      EXPECT_EQ(n - 1, high) << n;
    } else {
      EXPECT_LT(low, n / 100);
      EXPECT_GT(high, n - n / 100);
    }
  }
}

TEST(RandomGeneratorTest, IsUniform) {
  RandomGenerator generator;
  generator.Seed(12345);
  std::array<int, 6> counts{};
  for (int i = 0; i < 60000; ++i) ++counts[static_cast<std::size_t>(generator.Random(6))];
  // 10000 expected per face, standard deviation about 91.
  for (const int count : counts) EXPECT_NEAR(10000, count, 400);
}

TEST(RandomGeneratorTest, SameSeedSameSequence) {
  RandomGenerator first;
  RandomGenerator second;
  Draws(second, 100, 37);  // a different state before seeding must not matter
  first.Seed(43'200'000);
  second.Seed(43'200'000);
  EXPECT_EQ(Draws(first, 1000, 50), Draws(second, 1000, 50));

  RandomGenerator next;
  next.Seed(43'200'001);
  first.Seed(43'200'000);
  EXPECT_NE(Draws(first, 1000, 50), Draws(next, 1000, 50));
}

// The draws of the first Start of a run come from the fixed initial state: no hidden seed
// from the clock or the address space may leak into a fresh generator.
TEST(RandomGeneratorTest, FixedInitialStateGivesTheSameFirstValuesInEveryRun) {
  RandomGenerator fresh;
  const std::vector<int> first = Draws(fresh, 1000, 8);
  RandomGenerator again;
  EXPECT_EQ(first, Draws(again, 1000, 8));
  RandomGenerator seeded;
  seeded.Seed(0);
  EXPECT_NE(first, Draws(seeded, 1000, 8));
}

}  // namespace
}  // namespace talvek::render
