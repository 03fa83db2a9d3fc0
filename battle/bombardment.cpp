// The bombardment of the third and fifth bosses. Each bomb marks its target with a white cross
// that shrinks as its fuse burns down; in the last two ticks of the fuse an aqua shot line runs
// from the boss's gun to the target, then an explosion plays there for ten ticks and hurts the
// talvek on every tick it is close. Most targets are random; now and then the boss aims.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "assets/geometry.h"
#include "battle/explosion.h"
#include "battle/phases.h"
#include "battle/state.h"
#include "game/context.h"
#include "render/colour.h"
#include "sound/channels.h"

namespace talvek::battle {

namespace {

using assets::Offset;
namespace colour = render::colour;

// What differs between the two bombarding bosses; the gun point is in the boss geometry.
struct BombardmentLevel {
  int level;
  // The bombs whose detonation sounds; the others explode silently.
  std::array<std::size_t, 2> soundingBombs;
  // Whether the bombardment is the level's first weapon to collect damage for the player and
  // so starts the tick's count from 0; after the drones it adds to theirs.
  bool firstDamageSource;
};

constexpr std::array<BombardmentLevel, 2> kLevels{{
    {3, {1, 5}, true},
    {5, {0, 2}, false},
}};

// The fuse falls by 2 per tick and is the cross's arm length while above 0. Once it has fallen
// below kRetargetBelow the bomb takes a new target with a fuse of 20 to 27, so the explosion
// of one cycle is always over before the next begins.
constexpr int kFuseBurn = 2;
constexpr int kRetargetBelow = -30;
constexpr int kShortestFuse = 20;
constexpr int kFuseLengths = 8;
constexpr int kShotLineBelow = 5;

// Random targets lie in columns 1 to 700 and rows 120 to ClientHeight - 121.
constexpr int kTargetColumns = 700;
constexpr int kTopRow = 120;
constexpr int kRowMargins = 240;
// Random(100) above this aims at the talvek: 9 chances in 100.
constexpr int kAimAbove = 90;
constexpr Offset kAimPoint{85, 50};

// The explosion picture is 50 x 50 and centred on the target.
constexpr int kBlastHalf = 25;
constexpr int kBlastFrames = 10;
// The talvek's point that explosions hurt, and the half side of the square around the
// explosion picture's top-left corner in which they hurt it (strict on all sides).
constexpr Offset kHurtPoint{85, 56};
constexpr int kHurtRange = 75;

// A count of f frames left shows explosion frame 11 - f: the flash at 10, dark smoke at 1.
const render::Picture& BlastPicture(Context& context, Int framesLeft) {
  return context.pictures.Get(
      kExplosionFrames.at(static_cast<std::size_t>(kBlastFrames - framesLeft)));
}

const BombardmentLevel* LevelRules(int level) {
  const auto it = std::find_if(kLevels.begin(), kLevels.end(),
                               [level](const BombardmentLevel& l) { return l.level == level; });
  return it == kLevels.end() ? nullptr : &*it;
}

Offset GunPoint(const GameState& s) {
  const Offset gun = assets::kBosses[static_cast<std::size_t>(s.Level - 1)].bombard;
  return {s.BossX + gun.x, s.BossY + gun.y};
}

using render::Line;

void BurnFuse(GameState& s, std::size_t i) {
  s.BombFuse[i] -= kFuseBurn;
}

// The random draws keep this order: fuse, column, row, aim. An aimed shot overrides the random
// point with where the talvek is at this moment.
void NewTarget(Context& context, std::size_t i) {
  GameState& s = context.state;
  if (s.BombFuse[i] >= kRetargetBelow) return;
  s.BombFuse[i] = context.random.Random(kFuseLengths) + kShortestFuse;
  s.BombX[i] = context.random.Random(kTargetColumns) + 1;
  s.BombY[i] = context.random.Random(context.Form4.ClientHeight() - kRowMargins) + kTopRow;
  if (context.random.Random(100) > kAimAbove) {
    s.BombX[i] = s.PlayerX + kAimPoint.x;
    s.BombY[i] = s.PlayerY + kAimPoint.y;
  }
}

void Cross(Context& context, std::size_t i) {
  const GameState& s = context.state;
  const int f = s.BombFuse[i];
  if (f <= 0) return;
  render::FrameSurface& surface = context.FrameSurface;
  surface.Pen.Color(colour::White);
  Line(surface, s.BombX[i] - f, s.BombY[i], s.BombX[i] + f, s.BombY[i]);
  Line(surface, s.BombX[i], s.BombY[i] - f, s.BombX[i], s.BombY[i] + f);
}

// The fuse falls by 2, so exactly one tick of each cycle sees it at 1 or 2.
void Detonate(Context& context, const BombardmentLevel& rules, std::size_t i) {
  GameState& s = context.state;
  if (s.BombFuse[i] != 1 && s.BombFuse[i] != 2) return;
  s.BombBlastFrame[i] = kBlastFrames;
  s.BombBlastX[i] = s.BombX[i] - kBlastHalf;
  s.BombBlastY[i] = s.BombY[i] - kBlastHalf;
  const auto& sounding = rules.soundingBombs;
  if (std::find(sounding.begin(), sounding.end(), i) != sounding.end())
    sound::Cue(context.Form1.MediaPlayer5());
}

void ShotLine(Context& context, std::size_t i) {
  const GameState& s = context.state;
  if (!(0 < s.BombFuse[i] && s.BombFuse[i] < kShotLineBelow)) return;
  render::FrameSurface& surface = context.FrameSurface;
  surface.Pen.Color(colour::Aqua);
  const Offset gun = GunPoint(s);
  Line(surface, gun.x, gun.y, s.BombX[i], s.BombY[i]);
}

// The square is centred on the picture's top-left corner, not on the target.
void HurtPlayer(GameState& s, std::size_t i) {
  const int px = s.PlayerX + kHurtPoint.x;
  const int py = s.PlayerY + kHurtPoint.y;
  const int x = s.BombBlastX[i];
  const int y = s.BombBlastY[i];
  if (x - kHurtRange < px && px < x + kHurtRange && y - kHurtRange < py && py < y + kHurtRange)
    s.PlayerDamage += 1;
}

void Explosion(Context& context, std::size_t i) {
  GameState& s = context.state;
  if (s.BombBlastFrame[i] <= 0) return;
  context.FrameSurface.Draw(s.BombBlastX[i], s.BombBlastY[i],
                            BlastPicture(context, s.BombBlastFrame[i]));
  s.BombBlastFrame[i] -= 1;
  HurtPlayer(s, i);
}

void Bomb(Context& context, const BombardmentLevel& rules, std::size_t i) {
  BurnFuse(context.state, i);
  NewTarget(context, i);
  Cross(context, i);
  Detonate(context, rules, i);
  ShotLine(context, i);
  Explosion(context, i);
}

}  // namespace

// Each bomb is handled in full before the next, so later bombs' crosses and explosions cover
// earlier ones', and a bomb's shot line lies over its own cross and under its own explosion.
// A level without a bombardment has no rules and no bombs.
void Bombardment(Context& context, int targets) {
  const BombardmentLevel* rules = LevelRules(context.state.Level);
  if (rules == nullptr) return;
  if (rules->firstDamageSource) context.state.PlayerDamage = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(targets); ++i) Bomb(context, *rules, i);
}

}  // namespace talvek::battle
