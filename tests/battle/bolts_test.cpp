#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/phases.h"
#include "game/frame_cycle.h"
#include "render/colour.h"
#include "tests/support/game_fixture.h"

namespace talvek::testing {
namespace {

namespace colour = render::colour;
using battle::Int;

// The bolt fan runs on its own, as the weapon step runs it: each call starts a fresh frame.
// The boss at (700, 150): the level-1 gun is at (990, 368), the level-4 trace starts at
// (1109, 335) and its fire lines at (1109, 336..338).
class BoltFanTest : public GameTest {
 protected:
  BoltFanTest() {
    G().Form1.Button1Click();
    G().Form2.Image1Click();  // on the battle screen, 1920 x 1080
    S().FrigatesLeft = 0;
    S().BossX = 700;
    S().BossY = 150;
    S().PlayerX = 100;
    S().PlayerY = 700;  // out of every path unless a test puts it there
    S().BoltTimer.fill(0);
    S().BoltSlope.fill(0);
  }
  void BeginTick() {
    game::BeginFrame(G(), G().Form4);
    host_.sounds.clear();
  }
  // A bolt that charges beyond the ticks a test runs: it shows its trace and never fires.
  void Park(int bolt, Int slope) {
    S().BoltTimer[bolt] = 10000;
    S().BoltSlope[bolt] = slope;
  }
  render::Pixel At(int x, int y) { return G().FrameSurface.PixelAt(x, y); }
  static constexpr int kGunX = 990, kGunY = 368;
};

TEST_F(BoltFanTest, ArmsEachBoltWithSlopeThenChargeTimeDrawnInTurn) {
  struct Case {
    Int level;
    int bolts, slopeSpan;
  };
  for (const Case& c : {Case{1, 3, 10}, Case{4, 6, 16}}) {
    S().Level = c.level;
    S().BoltTimer.fill(0);
    S().BoltSlope.fill(0);
    for (int i = c.bolts; i < 6; ++i) Park(i, 2);
    BeginTick();
    render::RandomGenerator predicted = G().random;
    battle::BoltFan(G(), c.bolts);
    for (int i = 0; i < c.bolts; ++i) {
      const Int slope = predicted.Random(c.slopeSpan) - c.slopeSpan / 2;
      const Int charge = predicted.Random(10) + 20;
      EXPECT_EQ(S().BoltSlope[i], slope) << "level " << c.level << ", bolt " << i;
      EXPECT_EQ(S().BoltTimer[i], charge - 1) << "level " << c.level << ", bolt " << i;
    }
    for (int i = c.bolts; i < 6; ++i) {
      EXPECT_EQ(S().BoltTimer[i], 10000) << "level " << c.level << ": bolt " << i << " unused";
      EXPECT_EQ(S().BoltSlope[i], 2) << "level " << c.level << ": bolt " << i << " unused";
    }
  }
}

TEST_F(BoltFanTest, RearmsOnlyPastTheIdleLimitOrWithoutASlope) {
  struct Case {
    Int timer, slope;
    bool rearmed;
  };
  S().Level = 1;
  Park(1, 2);
  Park(2, 2);
  for (const Case& c : {Case{-51, 3, true}, Case{-50, 3, false}, Case{12, 0, true}}) {
    S().BoltTimer[0] = c.timer;
    S().BoltSlope[0] = c.slope;
    BeginTick();
    render::RandomGenerator predicted = G().random;
    battle::BoltFan(G(), 3);
    if (c.rearmed) {
      const Int slope = predicted.Random(10) - 5;
      EXPECT_EQ(S().BoltSlope[0], slope) << c.timer << "," << c.slope;
      EXPECT_EQ(S().BoltTimer[0], predicted.Random(10) + 20 - 1) << c.timer << "," << c.slope;
    } else {
      EXPECT_EQ(S().BoltSlope[0], c.slope) << c.timer;
      EXPECT_EQ(S().BoltTimer[0], c.timer - 1) << c.timer;
    }
  }
}

// A bolt armed with charge time C: trace for C ticks, the cue at C - 7, fire from C - 6 to
// C - 2, idle from C, armed again at C + 51.
TEST_F(BoltFanTest, ChargesCuesFiresAndIdlesOnItsCycle) {
  constexpr Int kCharge = 25, kSlope = 3;
  S().Level = 1;
  S().BlinkPhase = 1;  // yellow fire lines on the white frame
  S().BoltTimer[0] = kCharge;
  S().BoltSlope[0] = kSlope;
  Park(1, -5);
  Park(2, -4);
  for (int n = 0; n <= kCharge + 50; ++n) {
    BeginTick();
    battle::BoltFan(G(), 3);
    // The first dot's top pixel, which no fire line covers, and the first line's start.
    const bool trace = At(kGunX - 10, kGunY + kSlope - 1) == render::ToPixel(colour::Navy);
    const bool fire = At(kGunX, kGunY) == render::ToPixel(colour::Yellow);
    EXPECT_EQ(trace, n <= kCharge - 1) << "tick " << n;
    EXPECT_EQ(fire, n >= kCharge - 6 && n <= kCharge - 2) << "tick " << n;
    if (n == kCharge - 7) {
      EXPECT_EQ(host_.sounds, (std::vector<std::string>{"MediaPlayer6.Stop", "MediaPlayer6.Rewind",
                                                        "MediaPlayer6.Play"}));
    } else {
      EXPECT_TRUE(host_.sounds.empty()) << "tick " << n;
    }
    EXPECT_EQ(S().BoltTimer[0], kCharge - 1 - n) << "tick " << n;
    EXPECT_EQ(S().BoltSlope[0], kSlope) << "tick " << n;
  }
  BeginTick();
  render::RandomGenerator predicted = G().random;
  battle::BoltFan(G(), 3);
  const Int slope = predicted.Random(10) - 5;
  EXPECT_EQ(S().BoltSlope[0], slope);
  EXPECT_EQ(S().BoltTimer[0], predicted.Random(10) + 20 - 1);
}

// The dots are 3 x 3: a navy ring around a centre in the brush colour the tick last set.
TEST_F(BoltFanTest, TraceDotsTakeTheBrushColourAndTheLastOneLiesPastTheLimit) {
  struct Case {
    Int level, slope;
    int clientHeight;
    int startX, startY;  // where the trace starts
    int lastDot;         // the number of the last dot drawn, counted from 1
  };
  const Case cases[] = {
      {4, -8, 1080, 1109, 335, 30},  // dot 29 at row 103, dot 30 at row 95 over the top band
      {1, 4, 600, 990, 368, 33},     // dot 32 at row 496, dot 33 at row 500 = 600 - 100
      {1, -4, 1080, 990, 368, 67},   // dot 67 on row 100 itself
  };
  for (const Case& c : cases) {
    const std::string name = "level " + std::to_string(c.level);
    G().Form4.SetClientSize(1920, c.clientHeight);
    S().Level = c.level;
    Park(0, c.slope);
    for (int i = 1; i < 6; ++i) {
      S().BoltTimer[i] = -10;  // idle
      S().BoltSlope[i] = 1;
    }
    BeginTick();
    G().FrameSurface.Brush.Color(colour::Yellow);
    battle::BoltFan(G(), c.level == 1 ? 3 : 6);
    const render::Pixel navy = render::ToPixel(colour::Navy);
    for (int dot : {1, c.lastDot}) {
      const int x = c.startX - 10 * dot;
      const int y = c.startY + c.slope * dot;
      EXPECT_EQ(At(x, y), render::ToPixel(colour::Yellow)) << name << ", dot " << dot;
      EXPECT_EQ(At(x, y - 1), navy) << name << ", dot " << dot;
      EXPECT_EQ(At(x - 1, y), navy) << name << ", dot " << dot;
    }
    const int x = c.startX - 10 * (c.lastDot + 1);
    const int y = c.startY + c.slope * (c.lastDot + 1);
    EXPECT_NE(At(x, y - 1), navy) << name << ": no dot after the last";
  }
}

TEST_F(BoltFanTest, FiresThreeLinesOneRowApartThatRunTwoApart) {
  struct Case {
    Int level;
    int gunX, fireY;  // line k starts at (gunX, fireY + k)
  };
  constexpr Int kSlope = 2;
  for (const Case& c : {Case{1, 990, 367}, Case{4, 1109, 335}}) {
    for (Int blinkPhase : {0, 1}) {
      const std::string name =
          "level " + std::to_string(c.level) + ", blink " + std::to_string(blinkPhase);
      S().Level = c.level;
      S().BlinkPhase = blinkPhase;
      S().BoltTimer.fill(-10);
      S().BoltSlope.fill(1);
      S().BoltTimer[0] = 4;  // fires after its countdown
      S().BoltSlope[0] = kSlope;
      BeginTick();
      G().FrameSurface.FillRect(0, 0, 1920, 1080, colour::Black);  // white lines show
      battle::BoltFan(G(), c.level == 1 ? 3 : 6);
      const render::Pixel pen = render::ToPixel(blinkPhase == 1 ? colour::Yellow : colour::White);
      for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(At(c.gunX, c.fireY + k), pen) << name << ", line " << k;
        EXPECT_EQ(At(c.gunX - 10, c.fireY + k + kSlope + k - 1), pen) << name << ", line " << k;
        EXPECT_EQ(At(c.gunX - 100, c.fireY + k + 10 * kSlope + k - 1), pen)
            << name << ", line " << k;
      }
      EXPECT_NE(At(c.gunX, c.fireY + 4), pen) << name;
    }
  }
}

// Line 1's points are (gunX - 10 n, fireY + 1 + n s); the ship is placed by where one of them
// falls relative to its top-left corner.
TEST_F(BoltFanTest, EveryTestedPointInAHitBoxCostsTheShip) {
  struct Case {
    const char* name;
    Int level, slope;
    int point;       // the point n of line 1 that is placed...
    int relX, relY;  // ...here on the ship
    Int beamOnPlayer;
    Int damage;
  };
  const Case cases[] = {
      // One point in box 1 at (130, 12); (90, 28) is on box 2's edge; (80, 32) to (20, 56)
      // lie in box 2.
      {"across boxes 1 and 2", 1, 4, 40, 130, 12, 0, 8},
      {"the painter beam doubles each hit", 1, 4, 40, 130, 12, 1, 16},
      // (130, 33) lies in boxes 1 and 2; its neighbours (140, 41) and (120, 25) in none.
      {"the boxes overlap", 4, -8, 20, 130, 33, 0, 2},
      {"overlap with the beam", 4, -8, 20, 130, 33, 1, 4},
      // Point 29 is at row 104 and tested; point 30, at row 96, is drawn but not tested.
      {"the last tested point", 4, -8, 29, 130, 33, 0, 2},
      {"the last point is not tested", 4, -8, 30, 130, 33, 0, 0},
      {"the ship out of the path", 1, 4, 40, 300, 300, 0, 0},
  };
  for (const Case& c : cases) {
    const int gunX = c.level == 1 ? 990 : 1109;
    const int lineY = c.level == 1 ? 368 : 336;
    S().Level = c.level;
    S().BoltTimer.fill(-10);
    S().BoltSlope.fill(1);
    S().BoltTimer[0] = 3;
    S().BoltSlope[0] = c.slope;
    S().BeamOnPlayer = c.beamOnPlayer;
    S().PlayerDamage = 5;  // left from an earlier source of this tick
    S().PlayerX = gunX - 10 * c.point - c.relX;
    S().PlayerY = lineY + c.point * c.slope - c.relY;
    BeginTick();
    battle::BoltFan(G(), c.level == 1 ? 3 : 6);
    EXPECT_EQ(S().PlayerDamage, c.damage) << c.name;
  }
}

}  // namespace
}  // namespace talvek::testing
