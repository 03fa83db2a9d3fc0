#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace talvek::sdl {

// A distribution of durations in microseconds, in log-linear buckets: exact below 1024 us and
// within 1/64 of the value above. Its memory is fixed, so recording never allocates.
class DurationHistogram {
 public:
  void Add(std::int64_t micros);
  std::int64_t Count() const { return count_; }
  std::int64_t Max() const { return max_; }
  // The least value v such that at least `fraction` of the recorded values are at most v, to
  // the buckets' precision and never above Max; 0 when nothing is recorded.
  std::int64_t Quantile(double fraction) const;

 private:
  static constexpr int kExactBits = 10;
  static constexpr int kSubBits = 6;
  static constexpr int kMaxBits = 40;  // values are capped at 2^40 us, 12 days
  static constexpr int kBuckets = (1 << kExactBits) + (kMaxBits - kExactBits) * (1 << kSubBits);

  static int BucketOf(std::int64_t micros);
  static std::int64_t UpperBound(int bucket);

  std::array<std::uint32_t, kBuckets> buckets_{};
  std::int64_t count_ = 0;
  std::int64_t max_ = 0;
};

// When one tick of a play screen ran, in microseconds of a monotonic clock.
struct TickTimes {
  std::int64_t start = 0;        // the handler began
  std::int64_t handlerEnd = 0;   // the handler returned; its frame's present begins here
  std::int64_t presentEnd = -1;  // the frame is on screen; -1 when the tick showed none
  int nextPeriodMs = 0;          // the timer's interval for the next tick; 0 when it stopped
  // The timer's count of starts (Timer::Starts) as the handler began and as it returned: a
  // start between two ticks, or within one, breaks the chain of intervals there.
  std::uint32_t startsBefore = 0, startsAfter = 0;
};

// The pacing of every play screen over a run, for --stats: per screen the count of frames, the
// handler's time, how far each tick's start and each present strayed from the timer's period,
// and the present's own time. All memory is taken at construction: recording never allocates.
class PacingStats {
 public:
  // `names` are the forms' names, by form index.
  explicit PacingStats(std::vector<std::string> names);

  void Record(int form, const TickTimes& times);
  // The screen's client size as the game last saw it.
  void ClientSize(int form, int width, int height);
  // The title's first frame reached the screen `micros` after start-up began.
  void FirstTitleFrame(std::int64_t micros);
  // A click that left the title reached the play screen's first painted frame in `micros`.
  void TitleToFirstFrame(std::int64_t micros);

  const DurationHistogram& Handler(int form) const { return screens_[form].handler; }
  const DurationHistogram& TickStartDeviation(int form) const {
    return screens_[form].tickDeviation;
  }
  const DurationHistogram& PresentDeviation(int form) const {
    return screens_[form].presentDeviation;
  }
  const DurationHistogram& PresentTime(int form) const { return screens_[form].presentTime; }

  // The table, times in milliseconds; screens that never ticked are left out.
  void Report(std::FILE* out) const;

 private:
  struct Screen {
    std::string name;
    std::int64_t frames = 0;
    std::int64_t presented = 0;
    DurationHistogram handler, tickDeviation, presentDeviation, presentTime;
    std::int64_t lastStart = -1;
    std::int64_t lastPresent = -1;
    int periodMs = 0;          // the interval due between the last tick and the next
    std::uint32_t starts = 0;  // the timer's starts as the last tick returned
    int width = 0, height = 0;
  };

  std::vector<Screen> screens_;
  std::int64_t firstTitleFrame_ = -1;
  DurationHistogram titleToFirstFrame_;
};

}  // namespace talvek::sdl
