#include "platform/timer.h"

#include <gtest/gtest.h>

#include <vector>

namespace talvek::platform {
namespace {

// Runs the queue as the message loop does, over a span of milliseconds in 1 ms steps, with
// handlers that may take time; returns the times at which the timer's handler began.
struct Loop {
  TimerQueue queue;
  std::int64_t now = 0;

  void RunUntil(std::int64_t end) {
    while (now <= end) {
      queue.Arm(now);
      if (!queue.FireDue(now)) ++now;
      queue.Arm(now);
    }
  }
};

TEST(TimerQueueTest, FiresEveryIntervalOnceEnabled) {
  Loop loop;
  Timer timer(30, true);
  std::vector<std::int64_t> fired;
  timer.OnTimer = [&] { fired.push_back(loop.now); };
  loop.queue.Add(timer);
  loop.RunUntil(100);
  EXPECT_EQ(fired, (std::vector<std::int64_t>{30, 60, 90}));
}

TEST(TimerQueueTest, ASlowHandlerDoesNotCauseABurstOfCatchUpTicks) {
  Loop loop;
  Timer timer(20, true);
  std::vector<std::int64_t> fired;
  timer.OnTimer = [&] {
    fired.push_back(loop.now);
    if (fired.size() == 1) loop.now += 75;  // the first tick takes almost four intervals
  };
  loop.queue.Add(timer);
  loop.RunUntil(160);
  // Due at 40, 60 and 80 while the handler ran: one tick at 95, then one interval apart.
  EXPECT_EQ(fired, (std::vector<std::int64_t>{20, 95, 115, 135, 155}));
}

TEST(TimerQueueTest, EnabledInsideAHandlerFirstFiresOneIntervalLater) {
  Loop loop;
  Timer watchdog(100, true);
  Timer screen(25, false);
  std::vector<std::int64_t> screenTicks;
  watchdog.OnTimer = [&] { screen.Enabled(true); };
  screen.OnTimer = [&] { screenTicks.push_back(loop.now); };
  loop.queue.Add(watchdog);
  loop.queue.Add(screen);
  loop.RunUntil(160);
  EXPECT_EQ(screenTicks, (std::vector<std::int64_t>{125, 150}));
}

TEST(TimerQueueTest, DisabledInsideAnotherHandlerDoesNotTickAgain) {
  Loop loop;
  Timer a(10, true);
  Timer b(10, true);
  int bTicks = 0;
  a.OnTimer = [&] { b.Enabled(false); };
  b.OnTimer = [&] { ++bTicks; };
  loop.queue.Add(a);
  loop.queue.Add(b);
  loop.RunUntil(50);
  EXPECT_EQ(bTicks, 0);  // both were due at 10; a ran first and stopped b
}

TEST(TimerQueueTest, NewIntervalTakesEffectFromTheNextTick) {
  Loop loop;
  Timer timer(30, true);
  std::vector<std::int64_t> fired;
  timer.OnTimer = [&] {
    fired.push_back(loop.now);
    if (fired.size() == 2) timer.Interval(100);
  };
  loop.queue.Add(timer);
  loop.RunUntil(300);
  EXPECT_EQ(fired, (std::vector<std::int64_t>{30, 60, 160, 260}));
}

TEST(TimerQueueTest, NextDueIsTheEarliestEnabledTimer) {
  TimerQueue queue;
  Timer slow(100, true), fast(25, true), off(5, false);
  queue.Add(slow);
  queue.Add(fast);
  queue.Add(off);
  EXPECT_EQ(queue.NextDue(), -1);  // nothing armed yet
  queue.Arm(1000);
  EXPECT_EQ(queue.NextDue(), 1025);
}

}  // namespace
}  // namespace talvek::platform
