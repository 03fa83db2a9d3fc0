// The scrolling backdrop, the dust, the black bands, the cans and the asteroid.

#include "battle/phases.h"

#include "app/game.h"

namespace talvek::battle {

void Backdrop(Game&) {}
void Dust(Game&) {}
void BlackBands(Game&) {}
void Cans(Game&) {}
void Asteroid(Game&) {}

}  // namespace talvek::battle
