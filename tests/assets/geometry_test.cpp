/*
 * Holds the hand-set coordinates in the geometry tables against the pixels of the pictures they
 * belong to. Hit boxes must be mostly solid, guns, ports and engines must sit on the hull, and
 * flames and trails must come out where the player can see them. Both sides use the picture's own
 * pixels, counted from its top left corner, so a redrawn or resized picture calls for a new look
 * at its table.
 */
#include "assets/geometry.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/assets/support.h"

namespace talvek::assets {
namespace {

using testing::OnOrBeside;
using testing::Solid;
using testing::SolidShare;
using testing::Store;

// A hit box is fair when the player sees hull where the missiles and bolts hit.
constexpr double kHullUnderHitBox = 0.8;

// Levels count from 1, so level 1 is Form3.Image6 and level 5 is Form3.Image10; the geometry table
// counts from 0, hence level - 1 in the tests.
std::string BossName(int level) {
  return "Form3.Image" + std::to_string(5 + level);
}

TEST(BossGeometry, HitBoxesLieOnHull) {
  for (int level = 1; level <= 5; ++level) {
    const render::Picture& boss = Store().Get(BossName(level));
    const BossGeometry& g = kBosses[level - 1];
    // A picture of another size would make the box coordinates meaningless, so the test stops
    // here.
    ASSERT_EQ(boss.Width(), g.width);
    ASSERT_EQ(boss.Height(), g.height);
    for (const Box& box : g.hitBoxes) {
      EXPECT_GE(SolidShare(boss, box), kHullUnderHitBox)
          << "level " << level << " box " << box.x1 << ".." << box.x2 << " x " << box.y1 << ".."
          << box.y2;
    }
  }
}

TEST(BossGeometry, EveryGunPointSitsOnHull) {
  for (int level = 1; level <= 5; ++level) {
    const render::Picture& boss = Store().Get(BossName(level));
    std::array<Offset, 6> guns{};
    // Fills the front of the array and returns how many points are in use; the entries after them
    // stay zero and must not be tested.
    const int count = GunPoints(kBosses[level - 1], guns);
    EXPECT_GE(count, 1);
    for (int i = 0; i < count; ++i) {
      EXPECT_TRUE(OnOrBeside(boss, guns[i]))
          << "level " << level << " gun at " << guns[i].x << "," << guns[i].y;
    }
  }
}

TEST(TalvekGeometry, HitBoxesAndMissilePortsLieOnHull) {
  const render::Picture& ship = Store().Get("Form3.Image5");
  for (const Box& box : talvek_ship::kHitBoxes) {
    EXPECT_GE(SolidShare(ship, box), kHullUnderHitBox) << "box " << box.x1 << ".." << box.x2;
  }
  EXPECT_TRUE(OnOrBeside(ship, talvek_ship::kMissilePortA, 0));
  EXPECT_TRUE(OnOrBeside(ship, talvek_ship::kMissilePortB, 0));
  EXPECT_TRUE(OnOrBeside(ship, talvek_ship::kCentre, 0));
}

// Each flame is drawn under the ship: its root must be hidden in a nozzle and the rest of it
// must stream out into the open, in every one of its placements.
TEST(TalvekGeometry, FlamesLeaveTheNozzles) {
  const render::Picture& ship = Store().Get("Form3.Image5");
  struct Case {
    const char* flame;
    std::array<Offset, 2> at;
    // The largest shift, itself included: 3 would mean four placements, 0 to 3, at each of the two
    // positions. 0 tests just the position itself.
    int jitter;
  };
  const Case cases[] = {{"Form4.Image4", flame::kDimAt, 0},
                        {"Form4.Image3", flame::kBrightAt, 0},
                        {"Form4.Image7", flame::kBrightAt, flame::kLongJitter}};
  for (const Case& c : cases) {
    const render::Picture& picture = Store().Get(c.flame);
    // The root must be a solid pixel of the flame, or finding hull over it would prove nothing.
    ASSERT_TRUE(Solid(picture, flame::kRoot.x, flame::kRoot.y)) << c.flame;
    for (Offset at : c.at) {
      for (int jitter = 0; jitter <= c.jitter; ++jitter) {
        // One jitter value moves both axes, so the flame shifts along a diagonal.
        const int ox = at.x + jitter, oy = at.y + jitter;
        EXPECT_TRUE(Solid(ship, ox + flame::kRoot.x, oy + flame::kRoot.y))
            << c.flame << " at " << ox << "," << oy << ": root not under a nozzle";
        int visible = 0;
        for (int y = 0; y < picture.Height(); ++y) {
          for (int x = 0; x < picture.Width(); ++x) {
            // The ship is drawn over the flame, so a flame pixel shows only where the ship has
            // none.
            visible += Solid(picture, x, y) && !Solid(ship, ox + x, oy + y);
          }
        }
        EXPECT_GE(visible, 20) << c.flame << " at " << ox << "," << oy << " is hidden by the ship";
      }
    }
  }
}

TEST(TalvekGeometry, TintedCopiesShareTheShipsExactShape) {
  const render::Picture& ship = Store().Get("Form3.Image5");
  struct Case {
    const char* name;
    int dominantShift;  // the channel that must lead: 8 green, 16 red
  };
  for (const Case& c : {Case{"Form4.Image5", 8}, Case{"Form4.Image18", 16}}) {
    const render::Picture& tinted = Store().Get(c.name);
    ASSERT_EQ(tinted.Width(), ship.Width());
    ASSERT_EQ(tinted.Height(), ship.Height());
    long lead = 0, others = 0;
    int mismatches = 0;
    for (int y = 0; y < ship.Height(); ++y) {
      for (int x = 0; x < ship.Width(); ++x) {
        // Counts a difference either way, hull missing from the copy as well as hull added to it.
        mismatches += Solid(ship, x, y) != Solid(tinted, x, y);
        // Background pixels would add the key colour to the sums and distort the balance.
        if (!Solid(tinted, x, y)) continue;
        const render::Pixel p = tinted.At(x, y);
        for (int shift : {0, 8, 16}) {
          (shift == c.dominantShift ? lead : others) += (p >> shift) & 0xff;
        }
      }
    }
    EXPECT_EQ(mismatches, 0) << c.name;
    // The leading channel must outweigh the sum of the other two. A grey pixel of 100 gives 100
    // against 200 and fails; 10, 200, 30 with green leading gives 200 against 40.
    EXPECT_GT(lead, others) << c.name << " is not tinted its colour";  // one channel against two
  }
}

TEST(LargeShipGeometry, ExhaustLeavesTheNozzlesIntoTheOpen) {
  const render::Picture& ship = Store().Get("Form3.Image2");
  // Each point is tested twice: it must touch the hull, and a point 45 left and 15 up, on the path
  // of its sparks, must be clear of it.
  for (Offset e : large_ship::kExhaust) {
    EXPECT_TRUE(OnOrBeside(ship, e)) << e.x << "," << e.y;
    // The sparks trail three pixels left for each pixel up; they must show soon after.
    EXPECT_FALSE(Solid(ship, e.x - 45, e.y - 15))
        << "trail from " << e.x << "," << e.y << " is hidden";
  }
}

TEST(FrigateGeometry, HitBoxesGunAndEngineMatchTheHull) {
  const render::Picture& frigate = Store().Get("Form4.Image22");
  for (const Box& box : frigate::kHitBoxes) {
    EXPECT_GE(SolidShare(frigate, box), kHullUnderHitBox) << "box " << box.x1 << ".." << box.x2;
  }
  EXPECT_TRUE(OnOrBeside(frigate, frigate::kGun));
  // The trail wedge starts at the engine and must stand free at its tip.
  EXPECT_TRUE(OnOrBeside(frigate, frigate::kTrail[0]));
  // Points 0 and 2 are the wedge's corners at the engine and point 1 is its tip, so the order in
  // the table matters.
  EXPECT_TRUE(OnOrBeside(frigate, frigate::kTrail[2]));
  EXPECT_FALSE(Solid(frigate, frigate::kTrail[1].x, frigate::kTrail[1].y));
}

}  // namespace
}  // namespace talvek::assets
