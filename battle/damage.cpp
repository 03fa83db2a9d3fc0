// Damage through shield, armour and structure on both sides, and the end of the battle.

#include "battle/missiles.h"
#include "battle/phases.h"
#include "battle/state.h"
#include "game/context.h"

namespace talvek::battle {

namespace {

// A structure below 1 destroys its ship.
constexpr int kLastStructurePoint = 1;
constexpr int kShieldRegenerationPhase = 5;

// The rule between a ship's pools: what a pool could not absorb (its value below 0) is taken
// from the next pool, and the pool is left empty. Tells whether anything overflowed.
bool Overflow(Int& pool, Int& next) {
  if (pool >= 0) return false;
  next += pool;
  pool = 0;
  return true;
}

// ---- The boss -----------------------------------------------------------------------------

// Each test runs on every boss-fight tick, whether or not this tick's damage reached its pool.
void BossCascade(Context& context) {
  GameState& s = context.state;
  Overflow(s.BossShield, s.BossArmour);
  Overflow(s.BossArmour, s.BossStructure);
  if (s.BossStructure < kLastStructurePoint) context.flow.ShowLevelComplete();
}

// ---- The player ---------------------------------------------------------------------------

// Over everything drawn so far, at the ship's position after this tick's move, on every
// second tick of damage.
void DamageFlash(Context& context) {
  const GameState& s = context.state;
  if (s.BlinkPhase != 1) return;
  context.FrameSurface.Draw(s.PlayerX, s.PlayerY, context.pictures.Get("Form4.Image18"));
}

// Unlike the boss's, each test runs only when the damage of this tick reached its pool.
void PlayerCascade(Context& context) {
  GameState& s = context.state;
  if (Overflow(s.PlayerShield, s.PlayerArmour) && Overflow(s.PlayerArmour, s.PlayerStructure) &&
      s.PlayerStructure < kLastStructurePoint) {
    context.flow.ShowDefeat();
  }
}

}  // namespace

// The painter beam marks the player anew in each tick's weapons; no mark carries over to the
// weapons of the next tick.
void BossDamage(Context& context) {
  BlastDrain(context);
  BossCascade(context);
  context.state.BeamOnPlayer = 0;
}

void PlayerDamage(Context& context) {
  GameState& s = context.state;
  if (s.PlayerDamage <= 0) return;
  s.PlayerShield -= s.PlayerDamage;
  DamageFlash(context);
  PlayerCascade(context);
}

// One point every 42 ticks, when the slow-event tick falls on blink phase 1; the cap holds
// on every tick, so a shield raised above full by anything else is brought back at once.
void PlayerShieldRegeneration(Context& context) {
  GameState& s = context.state;
  if (s.TickPhase == kShieldRegenerationPhase && s.BlinkPhase == 1) s.PlayerShield += 1;
  if (s.PlayerShield > kFullShield) s.PlayerShield = kFullShield;
}

}  // namespace talvek::battle
