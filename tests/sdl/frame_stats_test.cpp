#include "sdl/frame_stats.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace talvek::sdl {
namespace {

std::vector<std::int64_t> OneTo(int n) {
  std::vector<std::int64_t> values;
  for (int v = 1; v <= n; ++v) values.push_back(v);
  return values;
}

TEST(DurationHistogramTest, QuantilesOfKnownDistributions) {
  struct Case {
    const char* name;
    std::vector<std::int64_t> values;
    double fraction;
    std::int64_t expected;
  };
  for (const Case& c : {
           Case{"empty", {}, 0.5, 0},
           Case{"one value", {730}, 0.99, 730},
           Case{"median of five", {5, 1, 4, 2, 3}, 0.5, 3},
           Case{"p99 of a hundred is the 99th", OneTo(100), 0.99, 99},
           Case{"p50 of a thousand", OneTo(1000), 0.5, 500},
           Case{"the top one", {10, 20, 30}, 1.0, 30},
           Case{"negative counts as 0", {-40, -1}, 0.5, 0},
       }) {
    DurationHistogram h;
    for (std::int64_t v : c.values) h.Add(v);
    EXPECT_EQ(h.Quantile(c.fraction), c.expected) << c.name;
  }
}

// Above 1023 us a bucket spans 1/64 of its value: a quantile is never below the true value
// and never more than 1/64 above it, nor above the largest value recorded.
TEST(DurationHistogramTest, LargeValuesKeepTheirPrecisionAndTheExactMax) {
  for (std::int64_t v :
       {1024LL, 1025LL, 2047LL, 2048LL, 29999LL, 30001LL, 987654LL, 123456789LL, (1LL << 40) - 1}) {
    DurationHistogram h;
    h.Add(v);
    h.Add(1);
    EXPECT_EQ(h.Max(), v);
    const std::int64_t q = h.Quantile(1.0);
    EXPECT_EQ(q, v) << "capped at the max";
    DurationHistogram spread;
    spread.Add(v);
    spread.Add(v * 3 / 2 + 1000);
    const std::int64_t median = spread.Quantile(0.5);
    EXPECT_GE(median, v);
    EXPECT_LE(median, v + v / 64) << v;
  }
}

// Ticks of a 30 ms timer whose start and present stray: the deviations are the gaps' distance
// from the period, a changed interval counts from the next tick, and a stopped timer or a tick
// that showed nothing starts a new run instead of one long gap.
TEST(PacingStatsTest, DeviationsAreGapsFromThePeriodInEffect) {
  PacingStats stats({"title", "battle"});
  constexpr int kBattle = 1;
  const auto tick = [&](std::int64_t startMs, double handlerMs, double presentMs, int nextPeriod) {
    TickTimes t;
    t.start = startMs * 1000;
    t.handlerEnd = t.start + static_cast<std::int64_t>(handlerMs * 1000);
    t.presentEnd = presentMs < 0 ? -1 : t.handlerEnd + static_cast<std::int64_t>(presentMs * 1000);
    t.nextPeriodMs = nextPeriod;
    stats.Record(kBattle, t);
  };
  tick(0, 2, 1, 30);
  tick(30, 2, 1, 30);    // on time: 0
  tick(62, 2, 1, 30);    // 2 ms late; the present 2 ms too
  tick(90, 2, 4, 100);   // start 2 ms early; present 1 ms late; F5 makes the next gap 100
  tick(190, 2, 1, 30);   // on time for 100; present 3 ms early
  tick(220, 2, -1, 30);  // on time; shows nothing
  tick(250, 2, 1, 0);    // on time; no present gap; the timer stops
  tick(5000, 3, 1, 30);  // a new run: no gap counted
  const DurationHistogram& start = stats.TickStartDeviation(kBattle);
  EXPECT_EQ(start.Count(), 6);
  EXPECT_EQ(start.Max(), 2000);
  EXPECT_EQ(start.Quantile(0.5), 0);
  const DurationHistogram& present = stats.PresentDeviation(kBattle);
  EXPECT_EQ(present.Count(), 4);  // 0-30, 30-62, 62-90, 90-190
  EXPECT_EQ(present.Max(), 3000);
  EXPECT_EQ(present.Quantile(0.5), 1000);
  EXPECT_EQ(stats.Handler(kBattle).Count(), 8);
  EXPECT_EQ(stats.Handler(kBattle).Max(), 3000);
  EXPECT_EQ(stats.PresentTime(kBattle).Max(), 4000);
  EXPECT_EQ(stats.Handler(0).Count(), 0);
}

// A screen visited twice: its timer is stopped by another handler (the click that leaves it)
// and started again long after, or restarted by a tick of its own; neither the gap between
// the visits nor the restart counts as a late tick.
TEST(PacingStatsTest, EveryStartOfTheTimerBeginsANewRun) {
  PacingStats stats({"title", "intro"});
  constexpr int kIntro = 1;
  const auto tick = [&](std::int64_t startMs, std::uint32_t before, std::uint32_t after) {
    TickTimes t;
    t.start = startMs * 1000;
    t.handlerEnd = t.start + 1000;
    t.presentEnd = t.handlerEnd + 500;
    t.nextPeriodMs = 25;
    t.startsBefore = before;
    t.startsAfter = after;
    stats.Record(kIntro, t);
  };
  tick(0, 1, 1);
  tick(26, 1, 1);      // 1 ms late
  tick(50, 1, 1);      // 1 ms early
  tick(85'378, 2, 2);  // the second visit, 85 s on
  tick(85'403, 2, 2);  // on time
  tick(85'428, 2, 3);  // on time; the tick restarts its own timer
  tick(85'460, 3, 3);  // 7 ms past the old chain, but one interval after the restart began
  tick(85'485, 3, 3);  // on time
  const DurationHistogram& start = stats.TickStartDeviation(kIntro);
  EXPECT_EQ(start.Count(), 5);  // 0-26, 26-50, 85378-85403, 85403-85428, 85460-85485
  EXPECT_EQ(start.Max(), 1000);
  const DurationHistogram& present = stats.PresentDeviation(kIntro);
  EXPECT_EQ(present.Count(), 5);
  EXPECT_EQ(present.Max(), 1000);
  EXPECT_EQ(stats.Handler(kIntro).Count(), 8);
}

TEST(PacingStatsTest, ReportShowsTicksScreensInMilliseconds) {
  PacingStats stats({"title", "intro"});
  for (int i = 0; i < 4; ++i) {
    TickTimes t;
    t.start = i * 25000 + (i == 2 ? 1500 : 0);
    t.handlerEnd = t.start + 1250;
    t.presentEnd = t.handlerEnd + 500;
    t.nextPeriodMs = 25;
    stats.Record(1, t);
  }
  stats.ClientSize(1, 1920, 1080);
  stats.FirstTitleFrame(87400);
  stats.TitleToFirstFrame(31000);
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  stats.Report(out);
  std::rewind(out);
  std::string report;
  for (int c; (c = std::fgetc(out)) != EOF;) report += static_cast<char>(c);
  std::fclose(out);
  EXPECT_EQ(report.find("\ntitle "), std::string::npos) << report;  // never ticked
  const std::size_t row = report.find("intro");
  ASSERT_NE(row, std::string::npos) << report;
  const std::string line = report.substr(row, report.find('\n', row) - row);
  EXPECT_NE(line.find("1920x1080"), std::string::npos) << line;
  EXPECT_NE(line.find("   4      4"), std::string::npos) << line;            // frames, shown
  EXPECT_NE(line.find("1.25    1.25     1.25"), std::string::npos) << line;  // handler
  EXPECT_NE(line.find("1.50     1.50"), std::string::npos) << line;          // the late third tick
  EXPECT_NE(report.find("title's first frame: 87.4 ms"), std::string::npos) << report;
  EXPECT_NE(report.find("to the first play frame: 31.0 ms"), std::string::npos) << report;
}

}  // namespace
}  // namespace talvek::sdl
