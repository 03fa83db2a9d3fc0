// The approach wave of hostile frigates, the boss's warp-in and the level-1 shield boost.

#include "battle/phases.h"

#include "app/game.h"

namespace talvek::battle {

void BossSprite(Game&) {}
void ApproachWave(Game&) {}
void BoostRing(Game&) {}

}  // namespace talvek::battle
