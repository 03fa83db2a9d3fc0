/*
 * Turns a frame into window pixels, each frame row becoming scale target rows. CopyEnlarged clips
 * to whole blocks, then sends each row on as a colour fill, a plain copy, or through DoubleRow or
 * EnlargeRow. DoubleRow chooses streamed, cached or plain stores from the CPU flag and its target
 * rows' alignment. Since scale divides the target's size, it must be at least 1.
 */
#include "render/enlarge.h"

#include <immintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace talvek::render {

namespace {

void DoubleRowPlain(const Pixel* source, int width, Pixel* row0, Pixel* row1) {
  for (int x = 0; x < width; ++x) {
    row0[2 * x] = row0[2 * x + 1] = source[x];
    row1[2 * x] = row1[2 * x + 1] = source[x];
  }
}

// Eight pixels in, sixteen out to each row: the in-lane unpacks double pixels 0, 1, 4, 5 and
// 2, 3, 6, 7, and the lane swaps put them back in order. Where both rows are aligned the
// stores bypass the cache: a frame at 4K is larger than the cache, and would only be read in
// first to be overwritten.
template <bool kStream>
__attribute__((target("avx2"))) inline void Store(Pixel* at, __m256i v) {
  if constexpr (kStream) {
    _mm256_stream_si256(reinterpret_cast<__m256i*>(at), v);
  } else {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), v);
  }
}

// With kStream both rows must start on a 32-byte boundary, or the store faults; each round
// advances them 64 bytes, which keeps them on it.
template <bool kStream>
__attribute__((target("avx2"))) void DoubleRowAvx2(const Pixel* source, int width, Pixel* row0,
                                                   Pixel* row1) {
  int x = 0;
  for (; x + 8 <= width; x += 8) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + x));
    const __m256i low = _mm256_unpacklo_epi32(v, v);
    const __m256i high = _mm256_unpackhi_epi32(v, v);
    const __m256i first = _mm256_permute2x128_si256(low, high, 0x20);
    const __m256i second = _mm256_permute2x128_si256(low, high, 0x31);
    Store<kStream>(row0 + 2 * x, first);
    Store<kStream>(row0 + 2 * x + 8, second);
    Store<kStream>(row1 + 2 * x, first);
    Store<kStream>(row1 + 2 * x + 8, second);
  }
  if constexpr (kStream) _mm_sfence();  // the rows are whole before anyone reads them
  // At width 21, x stops at 16 and five pixels remain for the plain loop.
  DoubleRowPlain(source + x, width - x, row0 + 2 * x, row1 + 2 * x);
}

bool Aligned32(const Pixel* p) {
  return reinterpret_cast<std::uintptr_t>(p) % 32 == 0;
}

void EnlargeRow(const Pixel* source, int width, Pixel* target, int pitch, int scale) {
  for (int x = 0; x < width; ++x) std::fill_n(target + x * scale, scale, source[x]);
  const auto bytes = static_cast<std::size_t>(width) * scale * sizeof(Pixel);
  // The copies need pitch to be at least width * scale, as memcpy's ranges may not overlap.
  for (int k = 1; k < scale; ++k) std::memcpy(target + k * pitch, target, bytes);
}

}  // namespace

bool CpuHasAvx2() {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
}

void DoubleRow(const Pixel* source, int width, Pixel* row0, Pixel* row1, bool avx2) {
  // One flag serves both rows: at a pitch of 1001 pixels, row1 lies 4 bytes off when row0 is
  // aligned, so neither is streamed.
  if (avx2 && Aligned32(row0) && Aligned32(row1)) {
    DoubleRowAvx2<true>(source, width, row0, row1);
  } else if (avx2) {
    DoubleRowAvx2<false>(source, width, row0, row1);
  } else {
    DoubleRowPlain(source, width, row0, row1);
  }
}

void CopyEnlarged(const FrameSurface& from, const PixelTarget& to, int scale) {
  // A target 1001 wide at scale 3 takes at most 333 frame pixels, leaving its last 2 columns
  // untouched.
  const int width = std::min(from.VisibleWidth(), to.width / scale);
  const int height = std::min(from.VisibleHeight(), to.height / scale);
  if (width <= 0 || height <= 0) return;
  const bool avx2 = CpuHasAvx2();
  const std::int64_t targetWidth = std::int64_t{width} * scale;
  for (int y = 0; y < height; ++y) {
    Pixel* target = to.pixels + static_cast<std::ptrdiff_t>(y) * scale * to.pitch;
    Pixel fill = 0;
    // Null means the row exists only as the colour in fill; its pixel memory is not yet written.
    const Pixel* source = from.RowOrFill(y, fill);
    if (!source) {
      for (int k = 0; k < scale; ++k) FillPixels(target + k * to.pitch, targetWidth, fill);
    } else if (scale == 1) {
      std::memcpy(target, source, static_cast<std::size_t>(width) * sizeof(Pixel));
    } else if (scale == 2) {
      DoubleRow(source, width, target, target + to.pitch, avx2);
    } else {
      EnlargeRow(source, width, target, to.pitch, scale);
    }
  }
}

}  // namespace talvek::render
