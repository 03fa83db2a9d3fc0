#pragma once

#include <optional>
#include <string>

#include "platform/run_summary.h"

namespace talvek::game {

struct Context;

// The standing line's text, made once for the standing it tells.
struct RunStandingLine {
  std::optional<platform::RunStanding> standing;
  std::string text;
};

// On a result screen that shows the end of a run, the line that says where the run stands
// among the player's best ("New best: 4,310"), below the screen's own texts and left of its
// badges, white on a dark rim. Nothing where the run ends nothing, or no table is kept.
void DrawRunStanding(Context& context);

}  // namespace talvek::game
