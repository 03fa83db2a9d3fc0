#include "platform/timer.h"

#include <algorithm>

namespace talvek::platform {

void TimerQueue::Arm(std::int64_t now) {
  for (Timer* t : timers_) {
    if (t->enabled_ && t->armPending_) {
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

bool TimerQueue::FireDue(std::int64_t now) {
  Timer* due = nullptr;
  for (Timer* t : timers_) {
    if (t->enabled_ && !t->armPending_ && t->due_ <= now && (!due || t->due_ < due->due_)) due = t;
  }
  if (!due) return false;
  if (due->OnTimer) due->OnTimer();
  // A handler that switched its own timer off and on again has re-armed it; leave that alone.
  if (due->enabled_ && !due->armPending_) {
    const std::int64_t interval = std::max(due->interval_, 1);
    due->due_ += interval;
    if (due->due_ <= now) due->due_ = now + interval;
  }
  return true;
}

}  // namespace talvek::platform
