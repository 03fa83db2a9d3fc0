#include "platform/os/clock.h"

#include <windows.h>

// ntdll's, which no header of the SDK declares.
extern "C" LONG NTAPI NtDelayExecution(BOOLEAN alertable, PLARGE_INTEGER interval);

namespace talvek::os {

std::int64_t MonotonicNanos() {
  static const std::int64_t frequency = [] {
    LARGE_INTEGER f{};
    QueryPerformanceFrequency(&f);
    return static_cast<std::int64_t>(f.QuadPart);
  }();
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  const std::int64_t ticks = now.QuadPart;
  return ticks / frequency * 1'000'000'000 + ticks % frequency * 1'000'000'000 / frequency;
}

// The system's own sleep in 100 ns, which Sleep() rounds to whole milliseconds: it ends on the
// first tick of the system's timer after the deadline (SDL asks for a tick a millisecond), and
// under Wine at the deadline itself. The C runtime's clock_nanosleep knows no monotonic clock.
void SleepUntil(std::int64_t deadline) {
  const std::int64_t left = deadline - MonotonicNanos();
  if (left <= 0) return;
  LARGE_INTEGER due{};
  due.QuadPart = -((left + 99) / 100);  // relative
  NtDelayExecution(FALSE, &due);
}

}  // namespace talvek::os
