/*
 * Schedules timers by linear scans over their due times; Arm must run before a newly enabled timer
 * counts, since NextDue and Due pass over pending ones.
 */
#include "platform/timer.h"

#include <algorithm>

namespace talvek::platform {

void TimerQueue::Arm(std::int64_t now) {
  for (Timer* t : timers_) {
    if (t->enabled_ && t->armPending_) {
      // At least 1, so a zero or negative interval still lies ahead of now.
      t->due_ = now + std::max(t->interval_, 1);
      t->armPending_ = false;
    }
  }
}

std::int64_t TimerQueue::NextDue() const {
  std::int64_t next = -1;
  for (const Timer* t : timers_) {
    if (t->enabled_ && !t->armPending_ && (next < 0 || t->due_ < next)) next = t->due_;
  }
  return next;
}

Timer* TimerQueue::Due(std::int64_t now) const {
  Timer* due = nullptr;
  for (Timer* t : timers_) {
    // The strict comparison gives equal due times to the timer added first.
    if (t->enabled_ && !t->armPending_ && t->due_ <= now && (!due || t->due_ < due->due_)) due = t;
  }
  return due;
}

void TimerQueue::Fired(Timer& timer, std::int64_t now) {
  // A handler that switched its own timer off and on again has re-armed it; leave that alone.
  if (timer.enabled_ && !timer.armPending_) {
    const std::int64_t interval = std::max(timer.interval_, 1);
    timer.due_ += interval;
    // With interval 50 and due 100, firing at 120 gives 150; at 170 it gives 220.
    if (timer.due_ <= now) timer.due_ = now + interval;
  }
}

bool TimerQueue::FireDue(std::int64_t now) {
  Timer* due = Due(now);
  if (!due) return false;
  if (due->OnTimer) due->OnTimer();
  Fired(*due, now);
  return true;
}

}  // namespace talvek::platform
