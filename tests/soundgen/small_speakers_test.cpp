// The sound files as a laptop's speakers play them, which lose what lies below about 200 Hz (a
// fourth-order high-pass at 200 Hz stands for them).

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/soundgen/measure.h"
#include "tools/soundgen/sound_catalogue.h"

namespace talvek::soundgen {
namespace {

// The missile hit has a body above the sub-bass, so that small speakers still play it about as
// loud as the launch.
TEST(SmallSpeakers, TheMissileHitIsAsLoudAsTheLaunch) {
  const Pcm hit = ReadFile("explo1.aif");
  ASSERT_GT(hit.Frames(), 0u);
  const double hitLufs = Measure(ThroughSmallSpeakers(hit)).integratedLufs;
  const double launchLufs = Measure(ThroughSmallSpeakers(ReadFile("canon.aif"))).integratedLufs;
  const double below60 = PowerSpectrum(hit).Share(0.0, 60.0);
  std::printf(
      "through the high-pass: explo1 %.2f LUFS, canon %.2f LUFS; explo1 %.1f %% of the "
      "energy below 60 Hz\n",
      hitLufs, launchLufs, 100 * below60);
  EXPECT_NEAR(hitLufs, launchLufs, 2.0);
  EXPECT_LT(below60, 0.5);
}

}  // namespace
}  // namespace talvek::soundgen
