// The missiles of a gun cycle, their hits on the boss and the frigates, and the hit blasts.

#include "battle/phases.h"

#include "app/game.h"

namespace talvek::battle {

void Missiles(Game&) {}
void BossHits(Game&) {}
void FrigateHits(Game&) {}
void HitBlasts(Game&) {}

}  // namespace talvek::battle
