// The missiles of a gun cycle, their hits on the boss and the frigates, and the hit blasts.

#include "battle/missiles.h"

#include <array>
#include <cstddef>

#include "assets/geometry.h"
#include "battle/explosion.h"
#include "battle/phases.h"
#include "battle/state.h"
#include "game/context.h"
#include "render/colour.h"
#include "sound/channels.h"

namespace talvek::battle {

namespace {

namespace colour = render::colour;
using assets::Box;
using assets::Offset;

// A gun cycle launches missile A as it starts and missile B 30 ticks later.
constexpr Int kLaunchA = 100;
constexpr Int kLaunchB = 70;

// A missile flies up and to the right; it is gone once past the right edge or above the top
// band's edge.
constexpr int kStepX = 15;
constexpr int kStepY = -10;

// Ten sparks of 2 x 2 scattered from -5 to 4 pixels around the missile, then a 5 x 5 head.
constexpr int kSparks = 10;
constexpr int kSparkSpread = 10;
constexpr int kSparkOffset = 5;
constexpr int kSparkSize = 2;
constexpr int kHeadSize = 5;

constexpr Int kBossHitScore = 10;
constexpr Int kFrigateHitScore = 25;
// Where a destroyed frigate is parked for the approach wave to replace it.
constexpr Int kFrigateGone = -200;

constexpr int kBlastHalfSize = 25;
constexpr Int kBlastDrain = 2;

// A missile slot; empty at (0, 0), in flight while y is above 0.
struct Missile {
  Int& x;
  Int& y;
};

// A hit blast, centred on (x, y); idle while x is 0.
struct Blast {
  Int& x;
  Int& y;
  Int& frame;
};

Missile MissileA(GameState& s) {
  return {s.MissileAX, s.MissileAY};
}
Missile MissileB(GameState& s) {
  return {s.MissileBX, s.MissileBY};
}
Blast BlastA(GameState& s) {
  return {s.HitBlastAX, s.HitBlastAY, s.HitBlastAFrame};
}
Blast BlastB(GameState& s) {
  return {s.HitBlastBX, s.HitBlastBY, s.HitBlastBFrame};
}

void Empty(Missile missile) {
  missile.x = 0;
  missile.y = 0;
}

// ---- Launch and flight ----------------------------------------------------------------------

// From the ship's position after this tick's movement and before its bounds.
void Launch(Context& context, Missile missile, Offset port) {
  const GameState& s = context.state;
  missile.x = s.PlayerX + port.x;
  missile.y = s.PlayerY + port.y;
  sound::Cue(context.Form1.MediaPlayer2());
}

void LaunchA(Context& context) {
  if (context.state.GunCycle == kLaunchA) {
    Launch(context, MissileA(context.state), assets::talvek_ship::kMissilePortA);
  }
}

void LaunchB(Context& context) {
  if (context.state.GunCycle == kLaunchB) {
    Launch(context, MissileB(context.state), assets::talvek_ship::kMissilePortB);
  }
}

// The sparks lie around the position the missile had at the start of the tick, the head at
// its new one, so the sparks trail behind. Each spark draws dx before dy.
void Fly(Context& context, Missile missile) {
  if (missile.y <= 0) return;
  render::FrameSurface& surface = context.FrameSurface;

  surface.Pen.Color(colour::Yellow);
  surface.Brush.Color(colour::Yellow);
  for (int i = 0; i < kSparks; ++i) {
    const int dx = context.random.Random(kSparkSpread) - kSparkOffset;
    const int dy = context.random.Random(kSparkSpread) - kSparkOffset;
    const int x = missile.x + dx;
    const int y = missile.y + dy;
    surface.Ellipse(x, y, x + kSparkSize, y + kSparkSize);
  }

  missile.x += kStepX;
  missile.y += kStepY;

  surface.Pen.Color(colour::White);
  surface.Brush.Color(colour::White);
  surface.Ellipse(missile.x, missile.y, missile.x + kHeadSize, missile.y + kHeadSize);
}

// Run for both slots in every tick, in flight or not; an empty slot stays empty.
void RemoveIfGone(Context& context, Missile missile) {
  if (missile.x > context.Form4.ClientWidth() || missile.y < kBandDepth) Empty(missile);
}

void CountDownGunCycle(GameState& s) {
  if (s.GunCycle > 0) s.GunCycle -= 1;
}

// ---- Hits ------------------------------------------------------------------------------------

// A box given by offsets from a ship's top-left corner, tested strictly on all four sides.
bool Inside(const Box& box, Int originX, Int originY, Missile missile) {
  return box.Contains(missile.x - originX, missile.y - originY);
}

// Emptying the slot keeps a missile from scoring twice: its later tests see (0, 0), which lies
// in no box.
void HitBoss(Context& context, Missile missile, Blast blast) {
  GameState& s = context.state;
  blast.x = missile.x;
  blast.y = missile.y;
  blast.frame = 0;
  Empty(missile);
  s.Score += kBossHitScore;
  sound::Cue(context.Form1.MediaPlayer4());
  s.ShotsHit += 1;
}

void TestBossBox(Context& context, const Box& box, Missile missile, Blast blast) {
  if (Inside(box, context.state.BossX, context.state.BossY, missile))
    HitBoss(context, missile, blast);
}

// One blast at the missile, the other at the frigate's gun point; either replaces a blast
// still running in its slot. A frigate kill does not count as a shot that hit.
void HitFrigate(Context& context, Missile missile, Blast atMissile, Blast atGun) {
  GameState& s = context.state;
  atMissile.x = missile.x;
  atMissile.y = missile.y;
  atGun.x = s.FrigateX + assets::frigate::kGun.x;
  atGun.y = s.FrigateY + assets::frigate::kGun.y;
  atGun.frame = 0;
  atMissile.frame = 0;
  Empty(missile);
  s.Score += kFrigateHitScore;
  sound::Cue(context.Form1.MediaPlayer4());
  s.FrigateX = kFrigateGone;
}

// Once the frigate is parked at -200 its boxes lie left of the screen, so the later tests of
// the same tick cannot hit again.
void TestFrigateBox(Context& context, const Box& box, Missile missile, Blast atMissile,
                    Blast atGun) {
  if (Inside(box, context.state.FrigateX, context.state.FrigateY, missile)) {
    HitFrigate(context, missile, atMissile, atGun);
  }
}

// ---- Blasts ----------------------------------------------------------------------------------

// A blast shows frames 0 to 9 in ten consecutive ticks, the first in the tick of its hit, and
// is idle at the end of the tenth.
void RunBlast(Context& context, Blast blast) {
  if (blast.x <= 0) return;
  const auto frame = static_cast<std::size_t>(blast.frame);
  context.FrameSurface.Draw(blast.x - kBlastHalfSize, blast.y - kBlastHalfSize,
                            context.pictures.Get(kExplosionFrames.at(frame)));
  blast.frame += 1;
  if (blast.frame == static_cast<Int>(kExplosionFrames.size())) {
    blast.x = 0;
    blast.frame = 0;
  }
}

}  // namespace

void Missiles(Context& context) {
  GameState& s = context.state;
  LaunchA(context);
  LaunchB(context);
  Fly(context, MissileA(s));
  Fly(context, MissileB(s));
  RemoveIfGone(context, MissileA(s));
  RemoveIfGone(context, MissileB(s));
  CountDownGunCycle(s);
}

// Against the boss's position after this tick's movement. A level without a boss of its own
// has no boxes to hit.
void BossHits(Context& context) {
  GameState& s = context.state;
  if (s.Level < 1 || s.Level > static_cast<Int>(assets::kBosses.size())) return;
  const auto& boxes = assets::kBosses[static_cast<std::size_t>(s.Level - 1)].hitBoxes;
  TestBossBox(context, boxes[0], MissileA(s), BlastA(s));
  TestBossBox(context, boxes[1], MissileA(s), BlastA(s));
  TestBossBox(context, boxes[0], MissileB(s), BlastB(s));
  TestBossBox(context, boxes[1], MissileB(s), BlastB(s));
}

// Box 1 with both missiles first, then box 2.
void FrigateHits(Context& context) {
  GameState& s = context.state;
  const auto& boxes = assets::frigate::kHitBoxes;
  TestFrigateBox(context, boxes[0], MissileA(s), BlastA(s), BlastB(s));
  TestFrigateBox(context, boxes[0], MissileB(s), BlastB(s), BlastA(s));
  TestFrigateBox(context, boxes[1], MissileA(s), BlastA(s), BlastB(s));
  TestFrigateBox(context, boxes[1], MissileB(s), BlastB(s), BlastA(s));
}

void HitBlasts(Context& context) {
  RunBlast(context, BlastA(context.state));
  RunBlast(context, BlastB(context.state));
}

void BlastDrain(Context& context) {
  GameState& s = context.state;
  if (s.HitBlastAX > 0) s.BossShield -= kBlastDrain;
  if (s.HitBlastBX > 0) s.BossShield -= kBlastDrain;
}

}  // namespace talvek::battle
