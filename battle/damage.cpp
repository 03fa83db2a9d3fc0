// Damage through shield, armour and structure on both sides, and the end of the battle.

#include "battle/phases.h"

#include "app/game.h"

namespace talvek::battle {

void BossDamage(Game&) {}
void PlayerDamage(Game&) {}
void PlayerShieldRegeneration(Game&) {}

}  // namespace talvek::battle
