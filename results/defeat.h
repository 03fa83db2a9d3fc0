#pragma once

#include "platform/form.h"

namespace talvek::game {
struct Context;
}

namespace talvek::results {

// The guarded drawing of one defeat tick after the black background: backdrop, the large
// ship, the headline and score, and the badge column. It decides no achievement and writes no
// state.
void DrawDefeat(game::Context& context, const platform::Form& form);

}  // namespace talvek::results
