// The drones of the second and fifth bosses.

#include "battle/phases.h"

#include "app/game.h"

namespace talvek::battle {

void Drones(Game&, int) {}

}  // namespace talvek::battle
