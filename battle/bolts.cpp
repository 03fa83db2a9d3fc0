// The laser bolt fans of the first and fourth bosses.

#include "battle/phases.h"

#include "app/game.h"

namespace talvek::battle {

void BoltFan(Game&, int) {}

}  // namespace talvek::battle
