#pragma once

#include <array>

// The fixed points and areas of the pictures: the battle's hit tests, gun points and effect
// anchors are offsets from a picture's top-left corner, and the art is drawn to match them
// (hull under every hit box, a hardpoint at every gun point, a nozzle at every flame). The
// game and the art tool both read these tables, so the two cannot drift apart.
namespace talvek::assets {

struct Offset {
  int x = 0;
  int y = 0;
};

// A hit area with exclusive bounds: a point (x, y) lies in it when x1 < x < x2 and y1 < y < y2.
struct Box {
  int x1 = 0;
  int x2 = 0;
  int y1 = 0;
  int y2 = 0;
  constexpr bool Contains(int x, int y) const { return x1 < x && x < x2 && y1 < y && y < y2; }
};

// ---- The talvek (188 x 151) ---------------------------------------------------------------

namespace talvek_ship {
inline constexpr int kWidth = 188;
inline constexpr int kHeight = 151;

inline constexpr std::array<Box, 3> kHitBoxes{{
    {127, 174, 10, 38},
    {16, 137, 28, 78},
    {88, 144, 80, 139},
}};

// Where missile A and missile B leave the nose.
inline constexpr Offset kMissilePortA{136, 21};
inline constexpr Offset kMissilePortB{160, 28};

// The centre that beams, webs and drones aim at, and the point the frigate's laser zaps.
inline constexpr Offset kCentre{81, 56};
inline constexpr Offset kZapTarget{88, 56};
}  // namespace talvek_ship

// ---- Engine flames (35 x 35, drawn before the talvek at these offsets from it) ------------

namespace flame {
inline constexpr int kSize = 35;

// The dim flame of blink phase 0 and the bright and long flames, which sit three rows lower;
// the long flame is also jittered by 0 to 2 pixels on each axis.
inline constexpr std::array<Offset, 2> kDimAt{{{7, 61}, {37, 91}}};
inline constexpr std::array<Offset, 2> kBrightAt{{{7, 64}, {37, 94}}};
inline constexpr int kLongJitter = 2;

// The point of a flame picture that sits in its nozzle: the flames stream from here down and
// to the left, away from the ship's heading.
inline constexpr Offset kRoot{30, 7};
}  // namespace flame

// ---- The large ship of the intro and defeat screens (812 x 427) ---------------------------

namespace large_ship {
inline constexpr int kWidth = 812;
inline constexpr int kHeight = 427;
// The exhaust of the intro leaves the two nozzles here and trails up and to the left.
inline constexpr std::array<Offset, 2> kExhaust{{{180, 136}, {325, 83}}};
}  // namespace large_ship

// ---- The hostile frigate (166 x 94) -------------------------------------------------------

namespace frigate {
inline constexpr int kWidth = 166;
inline constexpr int kHeight = 94;
inline constexpr std::array<Box, 2> kHitBoxes{{
    {22, 60, 51, 71},
    {60, 158, 27, 52},
}};
// The laser turret; also where the frigate's own explosion is placed.
inline constexpr Offset kGun{96, 25};
// The engine trail, a thin wedge drawn behind the frigate: base, tip, base.
inline constexpr std::array<Offset, 3> kTrail{{{122, 27}, {154, 9}, {126, 27}}};
}  // namespace frigate

// ---- The five bosses ----------------------------------------------------------------------

struct BossGeometry {
  int width;
  int height;
  std::array<Box, 2> hitBoxes;
  // Gun points of the weapons the boss carries; a boss without the weapon has none (x = 0).
  Offset beam;         // painter beam
  Offset web;          // stasis web
  Offset boltTrace;    // laser bolt fan: where the charging trace starts
  Offset boltFire;     // laser bolt fan: fire line k starts k rows below this
  Offset droneLaunch;  // drone bay
  Offset bombard;      // bombardment gun
};

inline constexpr std::array<BossGeometry, 5> kBosses{{
    // Level 1: painter beam and a fan of three bolts from one gun.
    {571,
     393,
     {{{263, 497, 109, 337}, {25, 256, 127, 165}}},
     {290, 218},
     {},
     {290, 218},
     {290, 217},
     {},
     {}},
    // Level 2: web and five drones.
    {865,
     547,
     {{{300, 767, 121, 233}, {539, 756, 241, 384}}},
     {},
     {403, 130},
     {},
     {},
     {519, 225},
     {}},
    // Level 3: bombardment.
    {918, 401, {{{177, 352, 75, 145}, {328, 762, 152, 233}}}, {}, {}, {}, {}, {}, {389, 204}},
    // Level 4: painter beam, web and a fan of six bolts.
    {882,
     416,
     {{{211, 543, 99, 137}, {442, 862, 137, 239}}},
     {348, 166},
     {480, 201},
     {409, 185},
     {409, 185},
     {},
     {}},
    // Level 5: web, three drones and bombardment.
    {949,
     597,
     {{{291, 756, 94, 174}, {452, 742, 238, 329}}},
     {},
     {263, 210},
     {},
     {},
     {200, 99},
     {462, 326}},
}};

// The gun points of a boss that it actually uses.
constexpr int GunPoints(const BossGeometry& boss, std::array<Offset, 6>& out) {
  int count = 0;
  for (Offset p :
       {boss.beam, boss.web, boss.boltTrace, boss.boltFire, boss.droneLaunch, boss.bombard}) {
    if (p.x != 0) out[count++] = p;
  }
  return count;
}

// ---- The battle backdrop (10000 x 1500) and the texts written over it ---------------------

// The boss's caption and numbers have no background of their own: they stand on the backdrop,
// readable by their own dark outline.
// Their top edges lie this far above the window's bottom edge (`ClientHeight`), the caption in
// the first of the three status columns and the numbers in all three; the columns lie this far
// left of the window's right edge: shield, armour, structure.
namespace hud_text {
inline constexpr int kCaptionRise = 165;
inline constexpr int kBossNumbersRise = 140;
inline constexpr std::array<int, 3> kColumns{300, 200, 100};
inline constexpr int kPointSize = 12;
}  // namespace hud_text

namespace backdrop {
inline constexpr int kWidth = 10000;
inline constexpr int kHeight = 1500;
// The client row of the backdrop's top row: backdrop row = client row - kTop.
inline constexpr int kTop = 100;
}  // namespace backdrop

}  // namespace talvek::assets
