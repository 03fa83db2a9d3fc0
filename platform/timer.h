#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace talvek::platform {

// A desktop-style timer: while enabled it calls OnTimer about every Interval milliseconds.
// A due timer fires once and never fires twice in a row to catch up; a timer that is enabled
// (inside a handler or not) first fires one interval after it was enabled; a new interval
// takes effect from the next tick.
class Timer {
 public:
  Timer(int interval, bool enabled)
      : interval_(interval), enabled_(enabled), armPending_(enabled), starts_(enabled ? 1 : 0) {}
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  int Interval() const { return interval_; }
  void Interval(int milliseconds) { interval_ = milliseconds; }

  bool Enabled() const { return enabled_; }
  void Enabled(bool on) {
    if (on && !enabled_) {
      armPending_ = true;
      ++starts_;
    }
    enabled_ = on;
  }
  // How many times the timer has been enabled from disabled (or made enabled): a tick whose
  // count differs from the last one's begins a new run of ticks.
  std::uint32_t Starts() const { return starts_; }

  std::function<void()> OnTimer;

 private:
  friend class TimerQueue;
  int interval_;
  bool enabled_;
  bool armPending_;
  std::uint32_t starts_;
  std::int64_t due_ = 0;
};

// Decides which timer fires when, on a clock of milliseconds that the message loop supplies.
class TimerQueue {
 public:
  void Add(Timer& timer) { timers_.push_back(&timer); }

  // Schedules timers that were enabled since the last call: due one interval from `now`.
  void Arm(std::int64_t now);

  // The earliest due time of an enabled timer, or -1 when none is enabled.
  std::int64_t NextDue() const;

  // Fires the earliest timer that is due at `now`, if any; returns whether one fired. The
  // next due time follows the interval as it stands after the handler, from the missed due
  // time when the loop kept up, or from `now` when it fell behind, so a late timer never
  // fires in a burst.
  bool FireDue(std::int64_t now);

  // FireDue in two steps, for a loop that runs the handler itself: the earliest timer due at
  // `now` (nullptr when none is), and, after its handler has run, its next due time.
  Timer* Due(std::int64_t now) const;
  void Fired(Timer& timer, std::int64_t now);

 private:
  std::vector<Timer*> timers_;
};

}  // namespace talvek::platform
