// Watches one X window and timestamps every frame the X server puts into it, as a compositor
// would see it: a damage report per drawing request, read on this process's own connection.
// After the given seconds it prints the presented frames' pacing against the expected period,
// twice: by the server's own time of each report (when it drew the frame, to the millisecond)
// and by when this watcher read it (to the microsecond, but late whenever the watcher itself
// waits for a core).
// Usage: present_watch WINDOW_ID SECONDS PERIOD_MS
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Quantile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto rank =
      static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size())));
  return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

// The period as the slope of the least-squares line through the frames' times against their
// numbers. The span from the first frame to the last over the frame count reads short by all
// of the first frame's lateness: on a busy machine one frame 20 ms late at the start of a 20 s
// watch reads as a period 0.1 % short. The line weighs every frame alike.
double FittedPeriod(const std::vector<double>& frames) {
  const double n = static_cast<double>(frames.size());
  const double meanIndex = (n - 1) / 2;
  double meanTime = 0;
  for (double t : frames) meanTime += t / n;
  double covariance = 0, variance = 0;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const double di = static_cast<double>(i) - meanIndex;
    covariance += di * (frames[i] - meanTime);
    variance += di * di;
  }
  return covariance / variance;
}

void Report(const char* clock, const std::vector<double>& frames, double periodMs) {
  if (frames.size() < 2) {
    std::printf("%s: presented frames: %zu (too few to measure)\n", clock, frames.size());
    return;
  }
  std::vector<double> jitter;
  int late = 0;
  for (std::size_t i = 1; i < frames.size(); ++i) {
    const double interval = frames[i] - frames[i - 1];
    jitter.push_back(std::fabs(interval - periodMs));
    if (interval - periodMs > 5.0) ++late;
  }
  const double mean = FittedPeriod(frames);
  std::printf(
      "%s: presented frames: %zu, mean period %.3f ms (%+.3f %%), |interval - period| p50 %.2f "
      "p99 %.2f max %.2f ms, %d later than 5 ms\n",
      clock, frames.size(), mean, 100.0 * (mean - periodMs) / periodMs, Quantile(jitter, 0.5),
      Quantile(jitter, 0.99), *std::max_element(jitter.begin(), jitter.end()), late);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: present_watch WINDOW_ID SECONDS PERIOD_MS\n");
    return 2;
  }
  const auto window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
  const double seconds = std::atof(argv[2]);
  const double periodMs = std::atof(argv[3]);
  Display* display = XOpenDisplay(nullptr);
  int eventBase = 0, errorBase = 0;
  if (!display || !XDamageQueryExtension(display, &eventBase, &errorBase)) {
    std::fprintf(stderr, "present_watch: no X display with the DAMAGE extension\n");
    return 1;
  }
  XDamageCreate(display, window, XDamageReportRawRectangles);
  XFlush(display);
  std::vector<double> frames, serverFrames;
  frames.reserve(static_cast<std::size_t>(seconds * 1000.0 / std::max(periodMs, 1.0)) * 2 + 16);
  serverFrames.reserve(frames.capacity());
  const double end = NowMs() + seconds * 1000.0;
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  while (NowMs() < end) {
    if (XPending(display) == 0) {
      poll(&connection, 1, static_cast<int>(std::max(1.0, end - NowMs())));
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != eventBase + XDamageNotify) continue;
    // One request may damage several rectangles; the last of them says no more follow.
    const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
    if (damage.more) continue;
    frames.push_back(NowMs());
    serverFrames.push_back(static_cast<double>(damage.timestamp));
  }
  Report("server time", serverFrames, periodMs);
  Report("watcher time", frames, periodMs);
  XCloseDisplay(display);
  return 0;
}
