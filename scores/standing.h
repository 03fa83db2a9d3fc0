#pragma once

#include <cstdint>
#include <string>

#include "platform/run_summary.h"

namespace talvek::scores {

// A score with its thousands set apart: "12,840".
std::string GroupedNumber(std::int64_t value);

// The line that says where a run stands: "New best: 4,310", "3rd of your best 10 — best
// 12,840", or "Not among your best 10 — best 12,840".
std::string StandingText(const platform::RunStanding& standing);

}  // namespace talvek::scores
