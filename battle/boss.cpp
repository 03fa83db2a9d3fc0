// The boss's drift and its two line weapons, the painter beam and the web.

#include "battle/phases.h"

#include "app/game.h"

namespace talvek::battle {

void BossMovement(Game&) {}
void Beam(Game&) {}
void Web(Game&) {}

}  // namespace talvek::battle
