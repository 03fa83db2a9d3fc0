#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "battle/phases.h"
#include "game/frame_cycle.h"
#include "render/colour.h"
#include "render/random.h"
#include "tests/battle/phase_fixture.h"

namespace talvek::testing {
namespace {

using render::Pixel;
using render::ToPixel;
namespace colour = render::colour;

constexpr Pixel kBlack = ToPixel(colour::Black);
constexpr Pixel kWhite = ToPixel(colour::White);

// A scenery phase run on its own on the battle screen's frame, as the tick begins it: white
// surface over the window, generator seeded from the time of day.
class SceneryTest : public PhaseTest {
 protected:
  SceneryTest() { replica_.Seed(static_cast<std::uint32_t>(host_.timeOfDay)); }

  // The next number the phase under test draws, in draw order.
  int Draw(int n) { return replica_.Random(n); }

  // Expects the picture drawn with its top-left corner at (x, y): every pixel of the picture
  // that lies in the window, key colour left out, over a surface that was `background`.
  void ExpectPictureAt(const char* name, int x, int y, Pixel background) {
    const render::Picture& p = Picture(name);
    int shown = 0;
    for (int py = 0; py < p.Height(); ++py) {
      for (int px = 0; px < p.Width(); ++px) {
        if (x + px < 0 || x + px >= W() || y + py < 0 || y + py >= H()) continue;
        const bool keyed = p.IsKeyed() && p.At(px, py) == p.KeyPixel();
        const Pixel expected = keyed ? background : p.At(px, py);
        shown += expected != background;
        ASSERT_EQ(At(x + px, y + py), expected) << name << " at " << px << ", " << py;
      }
    }
    EXPECT_GT(shown, 0) << name << " would not show on this background";
  }

  std::vector<std::string> CanCue(int times) {
    std::vector<std::string> log;
    for (int i = 0; i < times; ++i) {
      for (const char* step : {".Stop", ".Rewind", ".Play"})
        log.push_back(std::string("MediaPlayer10") + step);
    }
    return log;
  }

  render::RandomGenerator replica_;
};

// ---- Backdrop -----------------------------------------------------------------------------

TEST_F(SceneryTest, BackdropScrollsOneColumnPerTickFromRow100) {
  S().BackdropX = 1234;
  battle::ClearPlayfield(G());
  battle::Backdrop(G());
  EXPECT_EQ(S().BackdropX, 1235);
  const render::Picture& backdrop = Picture("Form4.Image2");
  for (int y : {100, 500, H() - 99}) {
    for (int x : {0, W() / 2, W() - 1}) {
      ASSERT_EQ(At(x, y), backdrop.At(1234 + x, y - 100)) << x << ", " << y;
    }
  }
  EXPECT_EQ(At(W() / 2, 99), kBlack);
}

TEST_F(SceneryTest, PastTheBackdropsEndsTheBlackPlayfieldShows) {
  G().Form4.SetClientSize(800, 1800);
  game::BeginFrame(G(), G().Form4);
  S().BackdropX = 10000 - 800 + 10;  // its right end 10 columns inside the window
  battle::ClearPlayfield(G());
  battle::Backdrop(G());
  const render::Picture& backdrop = Picture("Form4.Image2");
  EXPECT_EQ(At(789, 800), backdrop.At(9999, 700));
  for (int x : {790, 799}) EXPECT_EQ(At(x, 800), kBlack) << x;
  // The backdrop is 1500 rows high: a tall window is black below row 1599.
  EXPECT_EQ(At(100, 1599), backdrop.At(100 + S().BackdropX - 1, 1499));
  EXPECT_EQ(At(100, 1600), kBlack);
}

// ---- Dust ---------------------------------------------------------------------------------

class DustTest : public SceneryTest {
 protected:
  DustTest() {
    battle::ClearPlayfield(G());
    S().DustX.fill(1500);  // out of the way, in the playfield's lower right
    S().DustY.fill(900);
  }
};

TEST_F(DustTest, AParticleIsAWhite2x2DotWhereItStoodBeforeItsMove) {
  S().DustX[7] = 500;
  S().DustY[7] = 300;
  battle::Dust(G());
  for (int dy : {0, 1}) {
    for (int dx : {0, 1}) EXPECT_EQ(At(500 + dx, 300 + dy), kWhite) << dx << ", " << dy;
  }
  for (auto [x, y] : {std::pair{502, 300}, {500, 302}, {499, 300}, {500, 299}}) {
    EXPECT_EQ(At(x, y), kBlack) << x << ", " << y;
  }
  EXPECT_EQ(S().DustX[7], 497);
  EXPECT_EQ(S().DustY[7], 300);
}

// The new row comes from the window's width, with one draw per respawned particle in index
// order; a particle that reaches x = 0 exactly is not yet respawned.
TEST_F(DustTest, ParticlesPastTheLeftEdgeComeBackAtTheRightEdge) {
  S().DustX[0] = 2;
  S().DustX[1] = 3;
  S().DustX[2] = 1;
  S().DustY[1] = 444;
  battle::Dust(G());
  const int first = Draw(W() - 202) + 101;
  const int second = Draw(W() - 202) + 101;
  EXPECT_EQ(S().DustX[0], W());
  EXPECT_EQ(S().DustY[0], first);
  EXPECT_EQ(S().DustX[1], 0);
  EXPECT_EQ(S().DustY[1], 444);
  EXPECT_EQ(S().DustX[2], W());
  EXPECT_EQ(S().DustY[2], second);
}

// ---- Black bands --------------------------------------------------------------------------

TEST_F(SceneryTest, BlackBandsCoverTheTop101AndTheBottom100Rows) {
  battle::BlackBands(G());
  for (int x : {0, W() / 2, W() - 1}) {
    for (int y : {0, 100, H() - 100, H() - 1}) EXPECT_EQ(At(x, y), kBlack) << x << ", " << y;
    for (int y : {101, H() - 101}) EXPECT_EQ(At(x, y), kWhite) << x << ", " << y;
  }
}

// ---- Cans ---------------------------------------------------------------------------------

class CanTest : public SceneryTest {
 protected:
  CanTest() {
    S().PlayerX = 100;  // pickup point (185, 353)
    S().PlayerY = 300;
    S().RedCanX = S().BlueCanX = 0;
    S().RedCanTimer = S().BlueCanTimer = 500;
    host_.sounds.clear();
  }
  static constexpr int kPx = 185;
  static constexpr int kPy = 353;
};

TEST_F(CanTest, ACanEntersAtTheRightEdgeOnceItsCountIsBelowMinus100) {
  S().RedCanTimer = -101;
  S().BlueCanTimer = -101;
  battle::Cans(G());
  const int redTimer = Draw(1000) + 2000;
  const int redY = Draw(H() - 300) + 150;
  const int blueTimer = Draw(1000) + 2000;
  const int blueY = Draw(H() - 300) + 150;
  EXPECT_EQ(S().RedCanX, W() - 5);  // drawn at the edge, just outside, then moved
  EXPECT_EQ(S().RedCanY, redY);
  EXPECT_EQ(S().RedCanTimer, redTimer - 1);
  EXPECT_EQ(S().BlueCanX, W() - 5);
  EXPECT_EQ(S().BlueCanY, blueY);
  EXPECT_EQ(S().BlueCanTimer, blueTimer - 1);

  S().RedCanTimer = -100;
  S().BlueCanTimer = -100;
  S().RedCanX = S().BlueCanX = 0;
  battle::Cans(G());
  EXPECT_EQ(S().RedCanX, 0);
  EXPECT_EQ(S().BlueCanX, 0);
  EXPECT_EQ(S().RedCanTimer, -101);
  EXPECT_EQ(S().BlueCanTimer, -101);
}

// A new entry brings a can still on its way back to the edge: one can per colour.
TEST_F(CanTest, ANewEntryMovesTheCanOnItsWayBackToTheEdge) {
  S().BlueCanX = 900;
  S().BlueCanTimer = -101;
  battle::Cans(G());
  EXPECT_EQ(S().BlueCanX, W() - 5);
}

TEST_F(CanTest, CansAreDrawnWhereTheyStoodThenDriftFivePixelsLeft) {
  S().RedCanX = 600;
  S().RedCanY = 400;
  S().BlueCanX = 800;
  S().BlueCanY = 700;
  battle::Cans(G());
  ExpectPictureAt("Form4.Image19", 600, 400, kWhite);
  ExpectPictureAt("Form4.Image20", 800, 700, kWhite);
  EXPECT_EQ(S().RedCanX, 595);
  EXPECT_EQ(S().BlueCanX, 795);
  EXPECT_EQ(S().RedCanTimer, 499);
  EXPECT_EQ(S().BlueCanTimer, 499);
}

TEST_F(CanTest, AGoneCanIsNeitherDrawnNorMoved) {
  for (int x : {0, -100}) {
    S().RedCanX = S().BlueCanX = x;
    S().RedCanY = S().BlueCanY = 300;
    S().PlayerX = 5;  // as far left as the ship goes
    battle::Cans(G());
    EXPECT_EQ(S().RedCanX, x);
    EXPECT_EQ(S().BlueCanX, x);
  }
  EXPECT_TRUE(host_.sounds.empty());
  EXPECT_EQ(S().Achievements[8], 0);
  EXPECT_EQ(S().Achievements[9], 0);
}

// The pickup box is strict on all four sides and judged after this tick's drift.
TEST_F(CanTest, PickupBoxAroundTheShipIsStrictOnAllSides) {
  struct Case {
    int dx, dy;  // can after its move, relative to the pickup point
    bool picked;
  };
  const Case cases[] = {{0, 0, true},   {-49, 0, true}, {-50, 0, false}, {49, 0, true},
                        {50, 0, false}, {0, -49, true}, {0, -50, false}, {0, 49, true},
                        {0, 50, false}, {49, 49, true}, {-49, -49, true}};
  for (const Case& c : cases) {
    S().RedCanX = kPx + c.dx + 5;
    S().RedCanY = kPy + c.dy;
    S().BlueCanX = kPx + c.dx + 5;
    S().BlueCanY = kPy + c.dy;
    battle::Cans(G());
    const int expectedX = c.picked ? -100 : kPx + c.dx;
    EXPECT_EQ(S().RedCanX, expectedX) << c.dx << ", " << c.dy;
    EXPECT_EQ(S().BlueCanX, expectedX) << c.dx << ", " << c.dy;
  }
}

// Both cans in reach go in the same tick; each restarts the pickup sound and counts towards
// its achievement, which counts every pickup.
TEST_F(CanTest, PickupsRestoreShieldAndCapacitorWithinTheirLimits) {
  struct Case {
    int shield, load, expectedShield, expectedLoad;
  };
  const Case cases[] = {{50, 60, 75, 35}, {90, 10, 100, 0}, {100, 0, 100, 0}, {75, 25, 100, 0}};
  int picked = 0;
  for (const Case& c : cases) {
    host_.sounds.clear();
    S().PlayerShield = c.shield;
    S().CapacitorLoad = c.load;
    S().RedCanX = S().BlueCanX = kPx + 5;
    S().RedCanY = S().BlueCanY = kPy;
    battle::Cans(G());
    ++picked;
    EXPECT_EQ(S().PlayerShield, c.expectedShield) << c.shield;
    EXPECT_EQ(S().CapacitorLoad, c.expectedLoad) << c.load;
    EXPECT_EQ(S().RedCanX, -100);
    EXPECT_EQ(S().BlueCanX, -100);
    EXPECT_EQ(S().Achievements[8], picked);
    EXPECT_EQ(S().Achievements[9], picked);
    EXPECT_EQ(host_.sounds, CanCue(2));
  }
}

// ---- Asteroid -----------------------------------------------------------------------------

TEST_F(SceneryTest, TheAsteroidDriftsTenPixelsLeftAtItsLiftAboveTheBottom) {
  S().AsteroidX = 400;
  S().AsteroidLift = 100;
  battle::Asteroid(G());
  ExpectPictureAt("Form4.Image21", 400, H() - 420, kWhite);
  EXPECT_EQ(S().AsteroidX, 390);
  EXPECT_EQ(S().AsteroidLift, 100);
}

TEST_F(SceneryTest, TheAsteroidWaitsFarRightOnceItIsPastMinus300) {
  S().AsteroidX = -290;
  S().AsteroidLift = 10;
  battle::Asteroid(G());
  EXPECT_EQ(S().AsteroidX, -300);
  EXPECT_EQ(S().AsteroidLift, 10);

  S().AsteroidX = -291;
  battle::Asteroid(G());
  const int x = Draw(5000) + 5000;
  const int lift = Draw(300) + 50;
  EXPECT_EQ(S().AsteroidX, x);
  EXPECT_EQ(S().AsteroidLift, lift);
}

}  // namespace
}  // namespace talvek::testing
