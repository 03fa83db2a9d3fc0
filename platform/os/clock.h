#pragma once

#include <cstdint>

namespace talvek::os {

// The message loop's clock: monotonic and high-resolution, in nanoseconds from an arbitrary
// start, so the loop's waits are not bound to whole milliseconds.
std::int64_t MonotonicNanos();

// Sleeps until MonotonicNanos() reaches `deadline`; returns at once when it has.
void SleepUntil(std::int64_t deadline);

}  // namespace talvek::os
