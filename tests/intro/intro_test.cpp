#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/transitions.h"
#include "render/colour.h"
#include "render/random.h"
#include "tests/support/game_fixture.h"

namespace talvek::testing {
namespace {

namespace colour = render::colour;
using render::Pixel;
using render::ToPixel;

// The intro after Start, on a play window of the given size.
class IntroTest : public GameTest {
 protected:
  void Start(int width = 1920, int height = 1080) {
    host_.fullWidth = width;
    host_.fullHeight = height;
    G().Form1.Button1Click();
  }
  void TickIntro(int times = 1) {
    for (int n = 0; n < times; ++n) Tick(G().Form2);
  }
  Pixel At(int x, int y) { return G().FrameSurface.PixelAt(x, y); }

  // A time of day whose reseed makes particle 0's flicker r and its jitter amount 0, so the
  // particle lands exactly where its speed takes it. The tick draws, in order: the flicker
  // Random(3), the jitter direction Random(4) and the jitter amount Random(3).
  void SeedParticleZero(int r) {
    for (std::int32_t t = 0;; ++t) {
      render::RandomGenerator g;
      g.Seed(static_cast<std::uint32_t>(t));
      const int flicker = g.Random(3) + 1;
      g.Random(4);
      if (flicker == r && g.Random(3) == 0) {
        host_.timeOfDay = t;
        return;
      }
    }
  }

  void PlaceParticleZero(int x, int y, int speed, int age) {
    S().ExhaustX[0] = x;
    S().ExhaustY[0] = y;
    S().ExhaustSpeed[0] = speed;
    S().ExhaustAge[0] = age;
  }
};

// A window 2400 rows tall: the backdrop ends at row 1662, so below it the frame stays white and
// a spark shows in its own colour. Particle 0 at offset (-100, 760) with speed 12 moves to
// (-112, 756); its dots then lie at the two emitter bases plus that offset.
constexpr int kTallWidth = 1920, kTallHeight = 2400;
constexpr int kCx = kTallWidth / 2, kCy = kTallHeight / 2;
constexpr int kFirstDotX = kCx - 451 - 112, kFirstDotY = kCy - 192 + 756;
constexpr int kSecondDotX = kCx - 306 - 112, kSecondDotY = kCy - 245 + 756;

struct SparkCase {
  int age;
  int flicker;
  render::Colour expected;
};

class SparkColourTest : public IntroTest, public ::testing::WithParamInterface<SparkCase> {};

TEST_P(SparkColourTest, ColourFollowsAgePlusFlicker) {
  const SparkCase& c = GetParam();
  Start(kTallWidth, kTallHeight);
  S().IntroCountdown = 0;
  PlaceParticleZero(-100, 760, 12, c.age);
  SeedParticleZero(c.flicker);
  TickIntro();

  EXPECT_EQ(At(kFirstDotX, kFirstDotY), ToPixel(c.expected));
  EXPECT_EQ(At(kSecondDotX, kSecondDotY), ToPixel(c.expected));
  // A dot is one pixel: its neighbours keep the frame's white.
  EXPECT_EQ(At(kFirstDotX + 1, kFirstDotY), ToPixel(colour::White));
  EXPECT_EQ(At(kFirstDotX, kFirstDotY + 1), ToPixel(colour::White));
  EXPECT_EQ(S().ExhaustX[0], -112);
  EXPECT_EQ(S().ExhaustY[0], 756);
  EXPECT_EQ(S().ExhaustAge[0], c.age + 1);
}

// Each threshold from both sides, and the flicker carrying an age across it.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, SparkColourTest,
    ::testing::Values(SparkCase{0, 1, colour::White}, SparkCase{8, 1, colour::White},
                      SparkCase{9, 1, colour::Yellow}, SparkCase{7, 3, colour::Yellow},
                      SparkCase{14, 1, colour::Yellow}, SparkCase{15, 1, colour::Red},
                      SparkCase{13, 3, colour::Red}, SparkCase{24, 1, colour::Red},
                      SparkCase{25, 1, colour::Black}, SparkCase{23, 3, colour::Black},
                      SparkCase{400, 2, colour::Black}));

TEST_F(IntroTest, SparkMovesBySpeedAndJittersByAtMostTwo) {
  Start();
  for (int speed : {10, 17, 29}) {
    for (std::int32_t t : {1000, 2000, 3000, 4000}) {
      host_.timeOfDay = t;
      PlaceParticleZero(-100, 300, speed, 3);
      TickIntro();
      const int dx = S().ExhaustX[0] - (-100 - speed);
      const int dy = S().ExhaustY[0] - (300 - speed / 3);
      EXPECT_TRUE(dx == 0 || dy == 0) << "jitter moves along one axis only";
      EXPECT_LE(std::abs(dx) + std::abs(dy), 2);
    }
  }
}

struct RespawnCase {
  std::string name;
  int x, y;  // offset before the tick
  bool respawns;
};

class RespawnTest : public IntroTest, public ::testing::WithParamInterface<RespawnCase> {};

// The test point is (cx - 179, cy - 133) plus the offset before the move; on 1920 x 1080 its x
// leaves at offset -782 and its y at -408.
TEST_P(RespawnTest, RespawnsWhenTestPointLeaves) {
  const RespawnCase& c = GetParam();
  Start();
  PlaceParticleZero(c.x, c.y, 20, 12);
  TickIntro();
  if (c.respawns) {
    EXPECT_EQ(S().ExhaustX[0], 219);
    EXPECT_EQ(S().ExhaustY[0], 114);
    EXPECT_EQ(S().ExhaustAge[0], 0);
    EXPECT_GE(S().ExhaustSpeed[0], 10);
    EXPECT_LE(S().ExhaustSpeed[0], 29);
  } else {
    EXPECT_NEAR(S().ExhaustX[0], c.x - 20, 2);
    EXPECT_NEAR(S().ExhaustY[0], c.y - 6, 2);
    EXPECT_EQ(S().ExhaustAge[0], 13);
    EXPECT_EQ(S().ExhaustSpeed[0], 20);
  }
}

INSTANTIATE_TEST_SUITE_P(Edges, RespawnTest,
                         ::testing::Values(RespawnCase{"LeftEdgeInside", -781, 0, false},
                                           RespawnCase{"PastLeftEdge", -782, 0, true},
                                           RespawnCase{"TopEdgeInside", 0, -307, false},
                                           RespawnCase{"AboveTopBandEdge", 0, -308, true},
                                           RespawnCase{"FarOutside", -5000, -5000, true}),
                         [](const auto& info) { return info.param.name; });

// A particle followed from its spawn: it ages one per tick, moves up and left, and comes back
// to its spawn offset once its test point has left the open area.
TEST_F(IntroTest, ParticleLivesFromSpawnToRespawn) {
  Start();
  PlaceParticleZero(219, 114, 29, 0);
  int ticks = 0;
  int lastX = 219;
  for (; ticks < 200; ++ticks) {
    host_.timeOfDay = 5000 + ticks;
    TickIntro();
    if (S().ExhaustAge[0] == 0) break;
    EXPECT_EQ(S().ExhaustAge[0], ticks + 1);
    EXPECT_LT(S().ExhaustX[0], lastX);
    lastX = S().ExhaustX[0];
  }
  // From 960 - 179 + 219 = 1000 at 29 +- 2 pixels a tick the test point leaves the left edge
  // after about 35 ticks, well before the top.
  EXPECT_GT(ticks, 30);
  EXPECT_LT(ticks, 40);
  EXPECT_EQ(S().ExhaustX[0], 219);
  EXPECT_EQ(S().ExhaustY[0], 114);
}

class ExhaustCountdownTest : public IntroTest {
 protected:
  // Particle 0 parked over the white rows of the tall window, red whatever the flicker.
  bool TickShowsSpark() {
    PlaceParticleZero(-100, 760, 12, 17);
    SeedParticleZero(2);
    TickIntro();
    const Pixel red = ToPixel(colour::Red);
    return At(kFirstDotX, kFirstDotY) == red && At(kSecondDotX, kSecondDotY) == red;
  }
};

TEST_F(ExhaustCountdownTest, FirstVisitShowsExhaustFromTick30LaterVisitsAtOnce) {
  Start(kTallWidth, kTallHeight);
  for (int tick = 1; tick <= 29; ++tick) ASSERT_FALSE(TickShowsSpark()) << "tick " << tick;
  EXPECT_TRUE(TickShowsSpark()) << "tick 30";
  EXPECT_EQ(S().IntroCountdown, 0);

  G().Form2.Image1Click();
  app::ShowDefeat(G());
  G().Form5.Image1Click();  // a retry shows the intro again
  ASSERT_TRUE(G().Form2.Visible());
  EXPECT_TRUE(TickShowsSpark()) << "first tick of the retry";
  EXPECT_EQ(S().IntroCountdown, 0);
}

struct PanCase {
  int width;
  int endPan;
};

class PanTest : public IntroTest, public ::testing::WithParamInterface<PanCase> {};

// One pixel on every second tick, the first tick included, until 2500 - IntroPanX reaches the
// window's width; the pan carries over a retry.
TEST_P(PanTest, StopsWhereBackdropMeetsRightEdge) {
  const PanCase& c = GetParam();
  Start(c.width, 1080);
  const int ticksToEnd = 2 * c.endPan - 1;
  if (c.endPan > 0) {
    TickIntro(ticksToEnd - 1);
    EXPECT_EQ(S().IntroPanX, c.endPan - 1);
    G().Form2.Image1Click();
    app::ShowDefeat(G());
    G().Form5.Image1Click();
    TickIntro();
    EXPECT_EQ(S().IntroPanX, c.endPan);
  }
  TickIntro(100);
  EXPECT_EQ(S().IntroPanX, c.endPan);
}

INSTANTIATE_TEST_SUITE_P(Widths, PanTest,
                         ::testing::Values(PanCase{1900, 600}, PanCase{1920, 580}, PanCase{2499, 1},
                                           PanCase{2500, 0}, PanCase{2600, 0}));

// The backdrop is drawn where the pan stood before this tick's step: x = -IntroPanX,
// y = 100 - IntroPanX div 3, one pixel up for every three left.
TEST_F(IntroTest, BackdropFollowsPan) {
  Start();
  const render::Picture& backdrop = G().pictures.Get("Form3.Image1");
  ASSERT_FALSE(backdrop.Empty());
  for (int pan : {0, 1, 299, 580}) {
    S().IntroPanX = pan;
    TickIntro();
    // Left of the ship and below the nozzles' trails, nothing but the backdrop is drawn.
    for (int y : {300, 700, 900})
      EXPECT_EQ(At(200, y), backdrop.At(200 + pan, y - 100 + pan / 3)) << "pan " << pan;
  }
}

struct CreditsCase {
  std::string name;
  int start;
  int ticksToEnd;
  int end;
};

class CreditsTest : public IntroTest, public ::testing::WithParamInterface<CreditsCase> {};

TEST_P(CreditsTest, RiseTwoPerTickAndStopAtMinus300) {
  const CreditsCase& c = GetParam();
  Start();
  S().CreditsTop = c.start;
  TickIntro(c.ticksToEnd - 1);
  EXPECT_EQ(S().CreditsTop, c.end + 2);
  TickIntro();
  EXPECT_EQ(S().CreditsTop, c.end);
  TickIntro(50);
  EXPECT_EQ(S().CreditsTop, c.end);
}

INSTANTIATE_TEST_SUITE_P(Starts, CreditsTest,
                         ::testing::Values(CreditsCase{"AfterStartOn1080Rows", 1080, 690, -300},
                                           CreditsCase{"OddStart", 1081, 691, -301},
                                           CreditsCase{"AfterRetry", 0, 150, -300}),
                         [](const auto& info) { return info.param.name; });

TEST_F(IntroTest, StartSendsCreditsUpFromBelowTheWindow) {
  Start();
  EXPECT_EQ(S().CreditsTop, 1080);
  TickIntro();
  EXPECT_EQ(S().CreditsTop, 1078);
}

struct StreakCase {
  std::string name;
  int x, speed;
  int landed;  // x after the tick
};

class StreakTest : public IntroTest, public ::testing::WithParamInterface<StreakCase> {};

// Every streak set alike, so the dashes on the red lines are the case's alone.
TEST_P(StreakTest, MovesWrapsAndDrawsDashOnBothRedLines) {
  const StreakCase& c = GetParam();
  Start();
  S().StreakX.fill(c.x);
  S().StreakSpeed.fill(c.speed);
  TickIntro();
  for (int i = 0; i < 50; ++i) ASSERT_EQ(S().StreakX[i], c.landed);

  for (int row : {100, 1080 - 100}) {
    for (int x = c.landed - 1; x <= c.landed + 4; ++x) {
      if (x < 0 || x >= 1920) continue;
      const bool inDash = x >= c.landed && x < c.landed + 4;
      EXPECT_EQ(At(x, row), ToPixel(inDash ? colour::Yellow : colour::Red))
          << "x " << x << ", row " << row;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, StreakTest,
                         ::testing::Values(StreakCase{"Moves", 300, 7, 307},
                                           StreakCase{"LandsOnClientWidthAndStays", 1910, 10, 1920},
                                           StreakCase{"LandsBeyondAndRestartsAtZero", 1911, 10, 0},
                                           StreakCase{"DashReachesPastRightEdge", 1914, 4, 1918}),
                         [](const auto& info) { return info.param.name; });

// The bands, edged red, cover rows 0 to 100 and ClientHeight - 100 to the bottom; everything
// drawn before them, the credits included, lies under them.
TEST_F(IntroTest, LetterboxBandsCoverTopAndBottomRows) {
  Start();
  S().StreakX.fill(1000);
  S().StreakSpeed.fill(1);
  S().CreditsTop = 0;  // the first lines lie under the top band
  TickIntro();
  for (int x : {5, 1700, 1900}) {
    for (int y = 0; y < 100; ++y) {
      if (x == 1900 && y >= 10 && y < 30) continue;  // the version text
      ASSERT_EQ(At(x, y), ToPixel(colour::Black)) << x << ", " << y;
    }
    EXPECT_EQ(At(x, 100), ToPixel(colour::Red));
    EXPECT_EQ(At(x, 980), ToPixel(colour::Red));
    for (int y = 981; y < 1080; ++y) ASSERT_EQ(At(x, y), ToPixel(colour::Black)) << x << ", " << y;
  }
}

TEST_F(IntroTest, VersionTextInSilverTopRight) {
  Start();
  TickIntro();
  int silver = 0;
  for (int y = 10; y < 26; ++y)
    for (int x = 1920 - 120; x < 1920; ++x) silver += At(x, y) == ToPixel(colour::Silver);
  EXPECT_GT(silver, 20);
  for (int x = 1920 - 120; x < 1920; ++x) EXPECT_NE(At(x, 9), ToPixel(colour::Silver));
}

}  // namespace
}  // namespace talvek::testing
