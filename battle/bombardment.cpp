// The bombardment of the third and fifth bosses.

#include "battle/phases.h"

#include "app/game.h"

namespace talvek::battle {

void Bombardment(Game&, int) {}

}  // namespace talvek::battle
