// The cost of each drawing operation of a frame at 1920 x 1080, beside the floor of touching
// a whole frame's memory once (memset and memcpy of 1920 x 1080 x 4 bytes).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/floor.h"
#include "render/enlarge.h"
#include "render/frame_surface.h"
#include "render/picture.h"
#include "render/text.h"

namespace talvek::render {
namespace {

constexpr int kClientWidth = 1920;
constexpr int kClientHeight = 1080;

// The statics are built on the first call, the typeface first because the surface is constructed
// from it. Benchmarks that draw share this one surface, so each calls Begin at the full frame size
// before its own drawing.
FrameSurface& Surface() {
  static Typeface typeface(GameFace(std::nullopt));
  static FrameSurface surface(typeface);
  return surface;
}

// A ship-like sprite: a hull ellipse of varied colours with a few key-coloured holes, on the
// key colour.
Picture KeyedSprite(int width, int height) {
  const Pixel key = ToPixel(colour::Fuchsia);
  std::vector<Pixel> pixels(static_cast<std::size_t>(width) * height, key);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Distances from the centre in half-widths and half-heights, so the hull's rim lies at 1
      // whatever the size: at width 950, x = 0 gives -1 and x = 475 gives 0.
      const double dx = (x - width / 2.0) / (width / 2.0);
      const double dy = (y - height / 2.0) / (height / 2.0);
      // Integer division cuts the sprite into cells of 37 x 23 pixels, and those whose column and
      // row add up to a multiple of 11 stay key-coloured. Column 10 and row 12 make 22, so x 370
      // to 406, y 276 to 298 is a hole.
      const bool hole = (x / 37 + y / 23) % 11 == 0;
      if (dx * dx + dy * dy < 1.0 && !hole) {
        // The casts wrap at 256, so x = 300 gives 44. The constant 40 keeps hull pixels from
        // equalling fuchsia, whose components are all 0 or 255.
        pixels[static_cast<std::size_t>(y) * width + x] =
            RgbPixel(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 40);
      }
    }
  }
  return Picture::Keyed(width, height, std::move(pixels));
}

Picture OpaquePicture(int width, int height) {
  std::vector<Pixel> pixels(static_cast<std::size_t>(width) * height);
  // The cast keeps the low 32 bits of the product. As the multiplier is odd, no two pixels of the
  // picture share a value, so no row is a single colour.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<Pixel>(i * 2654435761u);
  return Picture::Opaque(width, height, std::move(pixels));
}

void BM_BeginFullClear(benchmark::State& state) {
  FrameSurface& surface = Surface();
  for (auto _ : state) {
    surface.Begin(kClientWidth, kClientHeight);
    // Makes the compiler treat the pixels as read here, so that it cannot drop the writes being
    // timed.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BeginFullClear);

void BM_FullWidthLines900(benchmark::State& state) {
  FrameSurface& surface = Surface();
  surface.Begin(kClientWidth, kClientHeight);
  for (auto _ : state) {
    // Rows 99 to 998 make 900 lines, or 1,728,000 pixels per iteration.
    for (int y = 99; y < 999; ++y) {
      surface.MoveTo(0, y);
      surface.LineTo(kClientWidth, y);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FullWidthLines900);

void BM_KeyedSprite950x600(benchmark::State& state) {
  FrameSurface& surface = Surface();
  surface.Begin(kClientWidth, kClientHeight);
  const Picture sprite = KeyedSprite(950, 600);
  for (auto _ : state) {
    surface.Draw(400, 200, sprite);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_KeyedSprite950x600);

void BM_OpaquePicture1920x1400(benchmark::State& state) {
  FrameSurface& surface = Surface();
  surface.Begin(kClientWidth, kClientHeight);
  // The picture is 320 rows taller than the frame, so the draw also has to clip its bottom.
  const Picture backdrop = OpaquePicture(1920, 1400);
  for (auto _ : state) {
    surface.Draw(0, 0, backdrop);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_OpaquePicture1920x1400);

void BM_SmallEllipses100(benchmark::State& state) {
  FrameSurface& surface = Surface();
  surface.Begin(kClientWidth, kClientHeight);
  surface.Pen.Color(colour::Yellow);
  surface.Brush.Color(colour::Yellow);
  for (auto _ : state) {
    // Two ellipses per pass make the 100, with boxes 2 and 8 across. Some cross the frame's edge:
    // at i = 0 the second box starts at y = -4.
    for (int i = 0; i < 50; ++i) {
      const int x = (i * 397) % kClientWidth;
      const int y = (i * 211) % kClientHeight;
      surface.Ellipse(x, y, x + 2, y + 2);
      surface.Ellipse(x + 20 - 4, y - 4, x + 20 + 4, y + 4);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SmallEllipses100);

// A 1920 x 1080 frame enlarged to 3840 x 2160 at scale 2, as presenting at 4K does, with
// every row written (an opaque picture over it) or every row still one colour. The floor for
// it is a memset of the 33 MB.
void BM_CopyEnlarged4K(benchmark::State& state) {
  // Static because the library may call this function several times while it settles the iteration
  // count, and again for the other argument.
  static const Picture backdrop = OpaquePicture(kClientWidth, 1400);
  FrameSurface& surface = Surface();
  std::vector<Pixel> window(std::size_t{2 * kClientWidth} * 2 * kClientHeight);
  const PixelTarget target{window.data(), 2 * kClientWidth, 2 * kClientWidth, 2 * kClientHeight};
  for (auto _ : state) {
    // Begin runs before every copy so that the unwritten case never sees an earlier picture; the
    // pause keeps this preparation out of the time.
    state.PauseTiming();
    surface.Begin(kClientWidth, kClientHeight);
    if (state.range(0) != 0) surface.Draw(0, 0, backdrop);
    state.ResumeTiming();
    CopyEnlarged(surface, target, 2);
    benchmark::ClobberMemory();
  }
  // Counts the bytes of the enlarged window, not of the source frame, so the rate compares
  // directly with BM_FloorMemset4K.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * window.size() * 4));
}
BENCHMARK(BM_CopyEnlarged4K)->ArgName("written")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The doubling alone over a frame's rows, with AVX2 and with the plain code beside it.
void BM_DoubleRows4K(benchmark::State& state) {
  const bool avx2 = state.range(0) != 0;
  // Without this check the AVX2 case would run instructions the CPU lacks.
  if (avx2 && !CpuHasAvx2()) {
    state.SkipWithError("skipped: this CPU has no AVX2");
    return;
  }
  const std::vector<Pixel> frame(std::size_t{kClientWidth} * kClientHeight, 0x123456);
  std::vector<Pixel> window(frame.size() * 4);
  const std::size_t pitch = 2 * kClientWidth;
  for (auto _ : state) {
    // Source row y fills window rows 2y and 2y + 1; the last, 1079, fills 2158 and 2159.
    for (std::size_t y = 0; y < kClientHeight; ++y)
      DoubleRow(frame.data() + y * kClientWidth, kClientWidth, window.data() + 2 * y * pitch,
                window.data() + (2 * y + 1) * pitch, avx2);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * window.size() * 4));
}
BENCHMARK(BM_DoubleRows4K)->ArgName("avx2")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_FloorMemset4K(benchmark::State& state) {
  std::vector<Pixel> window(std::size_t{2 * kClientWidth} * 2 * kClientHeight);
  for (auto _ : state) {
    std::memset(window.data(), 0xff, window.size() * 4);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * window.size() * 4));
}
BENCHMARK(BM_FloorMemset4K)->Unit(benchmark::kMicrosecond);

void BM_Texts20(benchmark::State& state) {
  FrameSurface& surface = Surface();
  surface.Begin(kClientWidth, kClientHeight);
  surface.Brush.Style(BrushStyle::Clear);
  surface.Font.Color(colour::Teal);
  constexpr int kSizes[] = {12, 18, 36};
  for (auto _ : state) {
    // The size changes before every text, even from one iteration to the next: i = 19 uses 18 and
    // i = 0 uses 12.
    for (int i = 0; i < 20; ++i) {
      surface.Font.Size(kSizes[i % 3]);
      surface.TextOut(100 + (i % 4) * 400, 100 + i * 45, "Shield 1250 / Armour 830");
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Texts20);

}  // namespace
}  // namespace talvek::render
