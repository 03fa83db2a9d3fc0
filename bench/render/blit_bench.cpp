// The keyed blit of the frame surface beside SDL's colour-key blits, RLE-accelerated and
// plain, on the game's own bitmaps: the five bosses and a few small sprites, each drawn wholly
// inside a 1920 x 1080 frame.
//
// The three blitters take turns within every iteration, a block of blits each, so that they
// share the machine's state (clock speed, caches, neighbours) and their ratio holds even on
// a busy machine. The time column is ours per block; the counters are each blitter's time per
// blit and the ratios sdl_rle/talvek and sdl_key/talvek (above 1: ours is faster). Run with
// --benchmark_repetitions=N for the min and median of N runs.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/decode.h"
#include "assets/embedded.h"
#include "bench/floor.h"
#include "render/frame_surface.h"
#include "render/picture.h"
#include "render/text.h"

namespace talvek {
namespace {

constexpr int kFrameWidth = 1920;
constexpr int kFrameHeight = 1080;

const char* const kBitmaps[] = {
    "Form3.Image6",  "Form3.Image7",  "Form3.Image8",  "Form3.Image9", "Form3.Image10",  // bosses
    "Form3.Image5",  "Form4.Image22", "Form4.Image21",  // the talvek, the frigate, the asteroid
    "Form4.Image12", "Form4.Image19",                   // an explosion frame, a can
};

render::Picture Bitmap(const char* name) {
  const auto file = assets::EmbeddedFile(name);
  if (!file) throw std::runtime_error(std::string(name) + " is not embedded");
  return assets::DecodeBitmap(*file);
}

struct SdlSurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SdlSurface = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;

SdlSurface NewSurface(int width, int height) {
  SdlSurface s(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XRGB8888));
  if (!s) throw std::runtime_error(SDL_GetError());
  return s;
}

// The same pixels and key colour as our picture, in the frame's XRGB format.
SdlSurface SdlSprite(const render::Picture& picture, bool rle) {
  SdlSurface sprite = NewSurface(picture.Width(), picture.Height());
  for (int y = 0; y < picture.Height(); ++y) {
    auto* row = reinterpret_cast<render::Pixel*>(static_cast<char*>(sprite->pixels) +
                                                 std::ptrdiff_t{y} * sprite->pitch);
    for (int x = 0; x < picture.Width(); ++x) row[x] = picture.At(x, y);
  }
  SDL_SetColorKey(sprite.get(), SDL_TRUE, picture.KeyPixel());
  SDL_SetSurfaceRLE(sprite.get(), rle ? 1 : 0);
  return sprite;
}

void BlitSdl(SDL_Surface* sprite, SDL_Surface* frame, int x, int y) {
  SDL_Rect to{x, y, sprite->w, sprite->h};
  if (SDL_BlitSurface(sprite, nullptr, frame, &to) != 0) throw std::runtime_error(SDL_GetError());
}

template <typename Blit>
double BlockSeconds(int blits, Blit&& blit) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < blits; ++i) blit();
  benchmark::ClobberMemory();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_Blit(benchmark::State& state, const char* name) {
  static render::Typeface typeface(render::GameFace(std::nullopt));
  const render::Picture picture = Bitmap(name);
  const int x = (kFrameWidth - picture.Width()) / 2;
  const int y = (kFrameHeight - picture.Height()) / 2;
  render::FrameSurface surface(typeface, kFrameWidth, kFrameHeight);
  surface.Begin(kFrameWidth, kFrameHeight);
  // SDL blits into the very pixels of our surface: one destination, the same alignment and the
  // same cache lines for all three.
  SdlSurface frame(SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<render::Pixel*>(surface.Pixels()), kFrameWidth, kFrameHeight, 32,
      surface.Pitch() * static_cast<int>(sizeof(render::Pixel)), SDL_PIXELFORMAT_XRGB8888));
  if (!frame) throw std::runtime_error(SDL_GetError());
  SdlSurface rle = SdlSprite(picture, true);
  SdlSurface key = SdlSprite(picture, false);
  // The first blits build SDL's blit maps and its RLE encoding outside the timing.
  BlitSdl(rle.get(), frame.get(), x, y);
  BlitSdl(key.get(), frame.get(), x, y);
  // Blocks of about 80 microseconds for our blit of the largest boss, so that the cache misses
  // of a block's first blit weigh little.
  const int blits = std::clamp(8'000'000 / (picture.Width() * picture.Height()), 1, 4096);
  double seconds[3] = {};
  int first = 0;
  for (auto _ : state) {
    double ours = 0;
    // Each iteration starts with the next blitter, so that none always follows the same one.
    for (int turn = 0; turn < 3; ++turn) {
      const int blitter = (first + turn) % 3;
      const double t = BlockSeconds(blits, [&] {
        if (blitter == 0) surface.Draw(x, y, picture);
        if (blitter == 1) BlitSdl(rle.get(), frame.get(), x, y);
        if (blitter == 2) BlitSdl(key.get(), frame.get(), x, y);
      });
      seconds[blitter] += t;
      if (blitter == 0) ours = t;
    }
    first = (first + 1) % 3;
    state.SetIterationTime(ours);
  }
  const double count = static_cast<double>(state.iterations()) * blits;
  state.counters["talvek_ns"] = seconds[0] / count * 1e9;
  state.counters["sdl_rle_ns"] = seconds[1] / count * 1e9;
  state.counters["sdl_key_ns"] = seconds[2] / count * 1e9;
  state.counters["sdl_rle/talvek"] = seconds[1] / seconds[0];
  state.counters["sdl_key/talvek"] = seconds[2] / seconds[0];
}

double Min(const std::vector<double>& v) {
  return *std::min_element(v.begin(), v.end());
}

const int kRegistered = [] {
  for (const char* name : kBitmaps) {
    benchmark::RegisterBenchmark((std::string("BM_Blit/") + name).c_str(), BM_Blit, name)
        ->UseManualTime()
        ->MinTime(0.05)  // of our blits: SDL's plain colour-key blit takes ten times as long
        ->ComputeStatistics("min", Min);
  }
  return 0;
}();

}  // namespace
}  // namespace talvek
