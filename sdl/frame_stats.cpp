/*
 * Collects tick and present timings in fixed bucket arrays and prints them as a table. Record
 * compares a tick with the one before it on the same screen, using the period that the earlier
 * tick announced, and feeds the differences to histograms. Report reads the quantiles back from
 * the buckets, so they are bucket bounds, held down to the largest value seen.
 */
#include "sdl/frame_stats.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

namespace talvek::sdl {

int DurationHistogram::BucketOf(std::int64_t micros) {
  // Negative values count as 0 and overlong ones land in the last bucket, so the index stays
  // inside the array.
  const auto v =
      static_cast<std::uint64_t>(std::clamp<std::int64_t>(micros, 0, (1LL << kMaxBits) - 1));
  if (v < (1u << kExactBits)) return static_cast<int>(v);
  const int exponent = std::bit_width(v) - 1;  // kExactBits .. kMaxBits - 1
  // The kSubBits bits below the leading one choose the bucket: 1500 has exponent 10 and 1500 >> 4
  // is 93, so sub is 29 and the bucket is 1024 + 29 = 1053.
  const int sub = static_cast<int>((v >> (exponent - kSubBits)) & ((1u << kSubBits) - 1));
  return (1 << kExactBits) + ((exponent - kExactBits) << kSubBits) + sub;
}

std::int64_t DurationHistogram::UpperBound(int bucket) {
  if (bucket < (1 << kExactBits)) return bucket;
  const int above = bucket - (1 << kExactBits);
  const int exponent = kExactBits + (above >> kSubBits);
  const std::int64_t sub = above & ((1 << kSubBits) - 1);
  const std::int64_t step = 1LL << (exponent - kSubBits);
  // The last value before the next bucket begins: 1053 gives 1024 + 30 * 16 - 1 = 1503.
  return (1LL << exponent) + (sub + 1) * step - 1;
}

void DurationHistogram::Add(std::int64_t micros) {
  ++buckets_[static_cast<std::size_t>(BucketOf(micros))];
  ++count_;
  // Not capped as the bucket is, so the maximum stays exact even for an overlong value.
  max_ = std::max(max_, std::max<std::int64_t>(micros, 0));
}

std::int64_t DurationHistogram::Quantile(double fraction) const {
  if (count_ == 0) return 0;
  // The rank is at least 1, so a fraction of 0 gives the first filled bucket; 0.99 of 250 values
  // gives rank 248.
  const auto rank = std::max<std::int64_t>(
      1, static_cast<std::int64_t>(std::ceil(std::clamp(fraction, 0.0, 1.0) * count_)));
  std::int64_t seen = 0;
  for (int b = 0; b < kBuckets; ++b) {
    seen += buckets_[static_cast<std::size_t>(b)];
    if (seen >= rank) return std::min(UpperBound(b), max_);
  }
  return max_;
}

PacingStats::PacingStats(std::vector<std::string> names) : screens_(names.size()) {
  for (std::size_t i = 0; i < names.size(); ++i) screens_[i].name = std::move(names[i]);
}

void PacingStats::Record(int form, const TickTimes& t) {
  if (form < 0 || static_cast<std::size_t>(form) >= screens_.size()) return;
  Screen& s = screens_[static_cast<std::size_t>(form)];
  // The period set by the last tick, read before this tick replaces it below. With 40 ms, starts
  // 41500 us apart are recorded as a deviation of 1500.
  const std::int64_t period = std::int64_t{s.periodMs} * 1000;
  if (t.startsBefore != s.starts) {  // the timer was stopped and started since the last tick
    s.lastStart = -1;
    s.lastPresent = -1;
  }
  ++s.frames;
  s.handler.Add(t.handlerEnd - t.start);
  if (s.lastStart >= 0) s.tickDeviation.Add(std::llabs(t.start - s.lastStart - period));
  s.lastStart = t.start;
  if (t.presentEnd >= 0) {
    ++s.presented;
    s.presentTime.Add(t.presentEnd - t.handlerEnd);
    if (s.lastPresent >= 0)
      s.presentDeviation.Add(std::llabs(t.presentEnd - s.lastPresent - period));
  }
  // A tick that showed nothing, or a timer stopped or started anew by the tick, breaks the
  // chain: the next gap is not a period late but the start of a new run.
  const bool goesOn = t.nextPeriodMs > 0 && t.startsAfter == t.startsBefore;
  // presentEnd is -1 when nothing was shown, which breaks only the chain of presents; lastStart is
  // kept as long as the timer goes on.
  s.lastPresent = goesOn ? t.presentEnd : -1;
  if (!goesOn) s.lastStart = -1;
  s.periodMs = t.nextPeriodMs;
  s.starts = t.startsAfter;
}

void PacingStats::ClientSize(int form, int width, int height) {
  if (form < 0 || static_cast<std::size_t>(form) >= screens_.size()) return;
  screens_[static_cast<std::size_t>(form)].width = width;
  screens_[static_cast<std::size_t>(form)].height = height;
}

void PacingStats::FirstTitleFrame(std::int64_t micros) {
  if (firstTitleFrame_ < 0) firstTitleFrame_ = micros;
}

void PacingStats::TitleToFirstFrame(std::int64_t micros) {
  titleToFirstFrame_.Add(micros);
}

namespace {

double Ms(std::int64_t micros) {
  return static_cast<double>(micros) / 1000.0;
}

void Triple(std::FILE* out, const DurationHistogram& h) {
  // The widths add up to the two spaces and 24 columns of a heading in Report, so a change here
  // needs one there.
  std::fprintf(out, "  %7.2f %7.2f %8.2f", Ms(h.Quantile(0.5)), Ms(h.Quantile(0.99)), Ms(h.Max()));
}

}  // namespace

void PacingStats::Report(std::FILE* out) const {
  std::fprintf(out,
               "talvek --stats (ms; p50 p99 max)\n"
               "%-15s %11s %6s %6s  %-24s  %-24s  %-24s  %-24s\n",
               "screen", "client", "frames", "shown", "handler", "tick start - period",
               "present - period", "present");
  for (const Screen& s : screens_) {
    if (s.frames == 0) continue;
    char client[32];
    std::snprintf(client, sizeof client, "%dx%d", s.width, s.height);
    std::fprintf(out, "%-15s %11s %6lld %6lld", s.name.c_str(), client,
                 static_cast<long long>(s.frames), static_cast<long long>(s.presented));
    Triple(out, s.handler);
    Triple(out, s.tickDeviation);
    Triple(out, s.presentDeviation);
    Triple(out, s.presentTime);
    std::fputc('\n', out);
  }
  if (firstTitleFrame_ >= 0)
    std::fprintf(out, "start-up to the title's first frame: %.1f ms\n", Ms(firstTitleFrame_));
  if (titleToFirstFrame_.Count() > 0)
    std::fprintf(out, "leaving the title to the first play frame: %.1f ms (max %.1f, %lld times)\n",
                 Ms(titleToFirstFrame_.Quantile(0.5)), Ms(titleToFirstFrame_.Max()),
                 static_cast<long long>(titleToFirstFrame_.Count()));
}

}  // namespace talvek::sdl
