// One intro tick at 1920 x 1080, exhaust and credits on screen, beside the floor of touching a
// whole frame's memory once (memset and memcpy of 1920 x 1080 x 4 bytes). The tick reports its
// cost as a multiple of the memcpy floor measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "app/application.h"
#include "bench/floor.h"
#include "render/text.h"
#include "tests/support/fake_host.h"

namespace talvek::intro {
namespace {

constexpr int kClientWidth = 1920;
constexpr int kClientHeight = 1080;
using bench::kFrameBytes;

// Seconds per memcpy of a frame, the best of a few hundred, for the tick's ratio: the tick
// cost as a multiple of the floor.
double MemcpyFloorSeconds() {
  std::vector<render::Pixel> from(kFrameBytes / sizeof(render::Pixel), 0x123456);
  std::vector<render::Pixel> to(from.size());
  double best = 1.0;
  for (int n = 0; n < 300; ++n) {
    const auto t0 = std::chrono::steady_clock::now();
    std::memcpy(to.data(), from.data(), kFrameBytes);
    benchmark::ClobberMemory();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - t0;
    if (took.count() < best) best = took.count();
  }
  return best;
}

// The intro in its busiest steady state: exhaust showing, the pan at its end, the credit block
// kept in the middle of the window.
void BM_IntroTick(benchmark::State& state) {
  static render::Typeface typeface(render::GameFace(std::nullopt));
  static assets::PictureStore pictures;
  testing::FakeHost host;
  host.fullWidth = kClientWidth;
  host.fullHeight = kClientHeight;
  auto application = std::make_unique<app::Application>(host, typeface, pictures);
  host.Attach({&application->Form1, &application->Form2, &application->Form3, &application->Form4,
               &application->Form5, &application->Form6});
  application->Form1.Show();
  application->Form1.Button1Click();
  application->state.IntroCountdown = 0;
  application->state.IntroPanX = 2500 - kClientWidth;

  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    application->state.CreditsTop = 400;
    ++host.timeOfDay;
    application->Form2.Timer1.OnTimer();
    host.presented.clear();
    benchmark::DoNotOptimize(application->FrameSurface.Pixels());
  }
  if (!host.errors.empty()) state.SkipWithError(host.errors.front().c_str());

  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  const double perTick = elapsed.count() / static_cast<double>(state.iterations());
  state.counters["x_memcpy"] = perTick / MemcpyFloorSeconds();
}
BENCHMARK(BM_IntroTick)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace talvek::intro
