#pragma once

#include "battle/state.h"

// The phases of one battle tick, grouped by the unit that owns their rules. The tick (tick.cpp)
// calls them in their fixed order; that order decides both what covers what on the screen and
// which value of a variable each phase sees.

namespace talvek::game {
struct Context;
}

namespace talvek::battle {

using game::Context;

// The black bands cover rows 0 to kBandDepth at the top and as deep up from the bottom edge;
// the playfield lies between them.
inline constexpr int kBandDepth = 100;

// The two parts of a battle: the approach wave while frigates are left, then the boss fight.
inline bool InBossFight(const GameState& s) {
  return s.FrigatesLeft == 0;
}
inline bool InApproachWave(const GameState& s) {
  return s.FrigatesLeft > 0;
}

// tick.cpp: bookkeeping, music, playfield clearing, counters, the weapons of the level.
void KillClock(Context& context);
void EarlyRepairerFlag(Context& context);
void Music(Context& context);
void ClearPlayfield(Context& context);
void Counters(Context& context);
void BossWeapons(Context& context);

// player.cpp: the talvek, its modules and controls.
void EngineFlames(Context& context);
void PlayerShip(Context& context);
// The afterburner's bonus as the controls find it (after this tick's countdown); the movement
// that follows uses the same value, even when the controls have just started a cycle.
int AfterburnerBonus(const Context& context);
void Controls(Context& context, int bonus);
void MovePlayer(Context& context, int bonus);
void PlayerBounds(Context& context);

// missiles.cpp: launch and flight, hit boxes, hit blasts.
void Missiles(Context& context);
void BossHits(Context& context);
void FrigateHits(Context& context);
void HitBlasts(Context& context);

// damage.cpp: damage cascades and the end of the battle.
void BossDamage(Context& context);
void PlayerDamage(Context& context);
void PlayerShieldRegeneration(Context& context);

// approach.cpp: the boss's picture and warp-in, the hostile frigates, the level-1 boost.
void BossSprite(Context& context);
void ApproachWave(Context& context);
void BoostRing(Context& context);

// boss.cpp: the boss's drift, the painter beam and the web.
void BossMovement(Context& context);
void Beam(Context& context);
void Web(Context& context);

// bolts.cpp, drones.cpp, bombardment.cpp: the other boss weapons.
void BoltFan(Context& context, int bolts);
void Drones(Context& context, int drones);
void Bombardment(Context& context, int targets);

// scenery.cpp: backdrop, dust, black bands, cans, asteroid.
void Backdrop(Context& context);
void Dust(Context& context);
void BlackBands(Context& context);
void Cans(Context& context);
void Asteroid(Context& context);

// hud.cpp: the head-up display.
void KillClockBar(Context& context);
void SmallTitleLogo(Context& context);
void LowerHud(Context& context);
// A dark translucent plate under the boss's caption and numbers (part of Numbers).
void BossPlate(Context& context);
void Numbers(Context& context);
void BossCaption(Context& context);
void ScoreText(Context& context);

}  // namespace talvek::battle
