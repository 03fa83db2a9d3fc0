// Start-up to the title window: everything the game does before the message loop shows the
// title, on a host whose windows and sound channels cost nothing, so the figure is the game's
// own share (font, pictures, the six windows) of the wait before the title appears.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/game.h"
#include "assets/pictures.h"
#include "render/text.h"
#include "tests/support/fake_host.h"

namespace {

void BM_StartupToTitleWindow(benchmark::State& state) {
  for (auto _ : state) {
    talvek::testing::FakeHost host;
    auto typeface = std::make_unique<talvek::render::Typeface>(talvek::render::kGameFontFamilies);
    auto pictures = std::make_unique<talvek::assets::PictureStore>();
    auto game = std::make_unique<talvek::app::Game>(host, *typeface, *pictures);
    game->Form1.Show();
    benchmark::DoNotOptimize(game->Form1.Visible());
    // The background decoding finishes off the clock.
    state.PauseTiming();
    game.reset();
    pictures.reset();
    typeface.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartupToTitleWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
