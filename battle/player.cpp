// The talvek: its engine flames, sprite and repairer glow, the controls, movement and bounds.

#include "battle/phases.h"

#include "app/game.h"

namespace talvek::battle {

void EngineFlames(Game&) {}
void PlayerShip(Game&) {}
void Controls(Game&) {}
void MovePlayer(Game&) {}
void PlayerBounds(Game&) {}

}  // namespace talvek::battle
