#pragma once

namespace talvek::game {
struct Context;
}

namespace talvek::battle {

using game::Context;

// The drain of the running hit blasts on the boss's shield: 2 points for each blast whose x is
// above 0. It is the first step of the boss's damage in the boss fight, before the cascade, and
// runs after this tick's blast frames have advanced: a blast drains in its first nine ticks but
// not in the tick in which it ends, 18 points per hit.
void BlastDrain(Context& context);

}  // namespace talvek::battle
