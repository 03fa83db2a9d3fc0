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

// The two parts of a battle: the approach wave while frigates are left, then the boss fight.
inline bool InBossFight(const GameState& s) {
  return s.FrigatesLeft == 0;
}
inline bool InApproachWave(const GameState& s) {
  return s.FrigatesLeft > 0;
}

// tick.cpp: bookkeeping, music, playfield clearing, counters, the weapons of the level.
void KillClock(Context& game);
void EarlyRepairerFlag(Context& game);
void Music(Context& game);
void ClearPlayfield(Context& game);
void Counters(Context& game);
void BossWeapons(Context& game);

// player.cpp: the talvek, its modules and controls.
void EngineFlames(Context& game);
void PlayerShip(Context& game);
// The afterburner's bonus as the controls find it (after this tick's countdown); the movement
// that follows uses the same value, even when the controls have just started a cycle.
int AfterburnerBonus(const Context& game);
void Controls(Context& game, int bonus);
void MovePlayer(Context& game, int bonus);
void PlayerBounds(Context& game);

// missiles.cpp: launch and flight, hit boxes, hit blasts.
void Missiles(Context& game);
void BossHits(Context& game);
void FrigateHits(Context& game);
void HitBlasts(Context& game);

// damage.cpp: damage cascades and the end of the battle.
void BossDamage(Context& game);
void PlayerDamage(Context& game);
void PlayerShieldRegeneration(Context& game);

// approach.cpp: the boss's picture and warp-in, the hostile frigates, the level-1 boost.
void BossSprite(Context& game);
void ApproachWave(Context& game);
void BoostRing(Context& game);

// boss.cpp: the boss's drift, the painter beam and the web.
void BossMovement(Context& game);
void Beam(Context& game);
void Web(Context& game);

// bolts.cpp, drones.cpp, bombardment.cpp: the other boss weapons.
void BoltFan(Context& game, int bolts);
void Drones(Context& game, int drones);
void Bombardment(Context& game, int targets);

// scenery.cpp: backdrop, dust, black bands, cans, asteroid.
void Backdrop(Context& game);
void Dust(Context& game);
void BlackBands(Context& game);
void Cans(Context& game);
void Asteroid(Context& game);

// hud.cpp: the head-up display.
void KillClockBar(Context& game);
void SmallTitleLogo(Context& game);
void LowerHud(Context& game);
void Numbers(Context& game);
void BossCaption(Context& game);
void ScoreText(Context& game);

}  // namespace talvek::battle
