#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>

#include "assets/decode.h"
#include "assets/embedded.h"
#include "assets/jpeg_pieces.h"
#include "assets/pictures.h"
#include "bench/floor.h"
#include "render/frame_surface.h"
#include "render/text.h"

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

// The background thread's work for the battle backdrop: one piece as the view reaches it, and
// the pieces of the first view at the left end. Every pass reads the whole file, since JPEG
// data cannot be entered in the middle of a row.
void BM_DecodeBackdropColumns(benchmark::State& state) {
  const auto file = *EmbeddedFile("Form4.Image2");
  const int width = static_cast<int>(state.range(0));
  std::vector<render::Pixel> columns(static_cast<std::size_t>(width) * 1500);
  for (auto _ : state) {
    DecodeJpegColumns(file, 5000 - width / 2, width, [&](int y, const render::Pixel* row) {
      std::memcpy(columns.data() + static_cast<std::size_t>(y) * width, row,
                  sizeof(render::Pixel) * width);
    });
    benchmark::DoNotOptimize(columns.data());
  }
}
BENCHMARK(BM_DecodeBackdropColumns)
    ->Arg(JpegPieces::kPieceWidth)
    ->Arg(JpegPieces::kFirstViewWidth + JpegPieces::kPieceWidth)
    ->Unit(benchmark::kMillisecond);

// The backdrop's draw in a 1920 x 1080 battle frame, held whole and held in pieces, scrolling
// one column a frame.
void BM_DrawBackdrop(benchmark::State& state) {
  static render::Typeface typeface(render::GameFace(std::nullopt));
  render::FrameSurface surface(typeface, bench::kFloorWidth, bench::kFloorHeight);
  const auto file = *EmbeddedFile("Form4.Image2");
  const bool pieced = state.range(0) != 0;
  std::shared_ptr<JpegPieces> pieces;
  render::Picture picture;
  if (pieced) {
    pieces = std::make_shared<JpegPieces>(file);
    picture =
        render::Picture::Pieced(pieces->Width(), pieces->Height(), JpegPieces::kPieceWidth, pieces);
  } else {
    picture = DecodeJpeg(file);
  }
  // Scrolling within one piece's width from a piece's left edge keeps the same pieces in
  // memory, so the pieced draw never waits for a decode; a first pass lets the background
  // thread decode them all.
  constexpr int kFirst = 16 * JpegPieces::kPieceWidth;
  const auto scroll = [](int x) {
    return x + 1 < kFirst + JpegPieces::kPieceWidth ? x + 1 : kFirst;
  };
  surface.Begin(bench::kFloorWidth, bench::kFloorHeight);
  for (int x = kFirst; x < kFirst + JpegPieces::kPieceWidth; ++x) surface.Draw(-x, 100, picture);
  if (pieces) pieces->WaitUntilIdle();
  int backdropX = kFirst;
  for (auto _ : state) {
    surface.Draw(-backdropX, 100, picture);
    backdropX = scroll(backdropX);
    benchmark::ClobberMemory();
  }
  state.SetLabel(pieced ? "pieced" : "whole");
}
BENCHMARK(BM_DrawBackdrop)->Arg(0)->Arg(1);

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
