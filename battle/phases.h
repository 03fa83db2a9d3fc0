#pragma once

// The phases of one battle tick, grouped by the unit that owns their rules. The tick (tick.cpp)
// calls them in their fixed order; that order decides both what covers what on the screen and
// which value of a variable each phase sees.

namespace talvek::app {
struct Game;
}

namespace talvek::battle {

using app::Game;

// tick.cpp: bookkeeping, music, playfield clearing, counters, the weapons of the level.
void KillClock(Game& game);
void EarlyRepairerFlag(Game& game);
void Music(Game& game);
void ClearPlayfield(Game& game);
void Counters(Game& game);
void BossWeapons(Game& game);

// player.cpp: the talvek, its modules and controls.
void EngineFlames(Game& game);
void PlayerShip(Game& game);
// The afterburner's bonus as the controls find it (after this tick's countdown); the movement
// that follows uses the same value, even when the controls have just started a cycle.
int AfterburnerBonus(const Game& game);
void Controls(Game& game, int bonus);
void MovePlayer(Game& game, int bonus);
void PlayerBounds(Game& game);

// missiles.cpp: launch and flight, hit boxes, hit blasts.
void Missiles(Game& game);
void BossHits(Game& game);
void FrigateHits(Game& game);
void HitBlasts(Game& game);

// damage.cpp: damage cascades and the end of the battle.
void BossDamage(Game& game);
void PlayerDamage(Game& game);
void PlayerShieldRegeneration(Game& game);

// approach.cpp: the boss's picture and warp-in, the hostile frigates, the level-1 boost.
void BossSprite(Game& game);
void ApproachWave(Game& game);
void BoostRing(Game& game);

// boss.cpp: the boss's drift, the painter beam and the web.
void BossMovement(Game& game);
void Beam(Game& game);
void Web(Game& game);

// bolts.cpp, drones.cpp, bombardment.cpp: the other boss weapons.
void BoltFan(Game& game, int bolts);
void Drones(Game& game, int drones);
void Bombardment(Game& game, int targets);

// scenery.cpp: backdrop, dust, black bands, cans, asteroid.
void Backdrop(Game& game);
void Dust(Game& game);
void BlackBands(Game& game);
void Cans(Game& game);
void Asteroid(Game& game);

// hud.cpp: the head-up display.
void KillClockBar(Game& game);
void SmallTitleLogo(Game& game);
void LowerHud(Game& game);
void Numbers(Game& game);
void BossCaption(Game& game);
void ScoreText(Game& game);

}  // namespace talvek::battle
