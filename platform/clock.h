#pragma once

// The message loop's clock is the system's.
#include "platform/os/clock.h"

namespace talvek::platform {

using os::MonotonicNanos;
using os::SleepUntil;

}  // namespace talvek::platform
