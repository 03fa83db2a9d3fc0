#include <benchmark/benchmark.h>

#include <chrono>

#include "assets/decode.h"
#include "assets/embedded.h"
#include "assets/pictures.h"

namespace talvek::assets {
namespace {

// Decoding one of the large JPEGs: the work the background decoders do before the intro and
// the battle need these pictures.
void BM_DecodeJpeg(benchmark::State& state, const char* name) {
  const auto file = *EmbeddedFile(name);
  for (auto _ : state) {
    render::Picture picture = DecodeJpeg(file);
    benchmark::DoNotOptimize(picture.Row(0));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK_CAPTURE(BM_DecodeJpeg, BattleBackdrop, "Form4.Image2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeJpeg, IntroNebula, "Form3.Image1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeJpeg, ExplosionBackdrop, "Form5.Image3")->Unit(benchmark::kMillisecond);

// Start-up cost on the calling thread: decoding the bitmaps and starting the JPEG decoders.
// Only the constructor is timed; the destructor waits for a decode that is under way.
void BM_StoreConstruction(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    PictureStore store;
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}
BENCHMARK(BM_StoreConstruction)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace talvek::assets
