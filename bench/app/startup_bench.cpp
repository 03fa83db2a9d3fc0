// Start-up to the title window: everything the game does before the message loop shows the
// title, on a host whose windows and sound channels cost nothing, so the figure is the game's
// own share (font, pictures, the six windows) of the wait before the title appears.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/application.h"
#include "assets/pictures.h"
#include "platform/os/folders.h"
#include "render/text.h"
#include "tests/support/fake_host.h"

namespace {

void BM_StartupToTitleWindow(benchmark::State& state) {
  for (auto _ : state) {
    talvek::testing::FakeHost host;
    auto typeface = std::make_unique<talvek::render::Typeface>(
        talvek::render::GameFace(talvek::os::ExecutableFolder()));
    auto pictures = std::make_unique<talvek::assets::PictureStore>();
    auto application = std::make_unique<talvek::app::Application>(host, *typeface, *pictures);
    application->Form1.Show();
    benchmark::DoNotOptimize(application->Form1.Visible());
    // The background decoding finishes off the clock.
    state.PauseTiming();
    application.reset();
    pictures.reset();
    typeface.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartupToTitleWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
