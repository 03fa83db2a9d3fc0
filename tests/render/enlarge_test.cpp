#include "render/enlarge.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "tests/render/test_support.h"

namespace talvek::render {
namespace {

using testing::SharedTypeface;

constexpr Pixel kUntouched = 0x00abcdef;

// A frame whose rows are of both kinds: some still one colour, noted and not written (the
// white start, whole-width lines), others written pixel by pixel (a short line, an ellipse).
void DrawMixedRows(FrameSurface& surface, int width, int height) {
  surface.Begin(width, height);
  surface.Pen.Color(colour::Red);
  for (int y = 0; y < height; y += 3) Line(surface, 0, y, width, y);
  surface.Pen.Color(colour::Blue);
  Line(surface, 1, 1, width / 2 + 1, 1);
  surface.Brush.Color(colour::Green);
  surface.Ellipse(0, height / 2, width, height);
}

// Every target pixel of the enlarged part is its frame pixel, and nothing else is written:
// neither past the clipped width nor in the rows' pitch padding nor below.
TEST(CopyEnlargedTest, EveryPixelBecomesABlockAndNothingPastTheFrameIsWritten) {
  struct Case {
    int width, height, scale;
    int targetWidth, targetHeight;  // in target pixels
  };
  for (const Case& c : {
           Case{1, 1, 1, 4, 4}, Case{17, 9, 1, 17, 9},
           Case{23, 11, 2, 46, 22},  // 2 x 8 + 7: the vector loop and its tail
           Case{8, 5, 2, 16, 10},    // exactly one vector per row
           Case{40, 12, 2, 61, 19},  // target odd-sized: clipped to whole blocks
           Case{13, 7, 3, 39, 21}, Case{30, 20, 2, 200, 200},  // target larger than the frame
       }) {
    FrameSurface frame(SharedTypeface());
    DrawMixedRows(frame, c.width, c.height);
    const int pitch = c.targetWidth + 5;
    std::vector<Pixel> target(static_cast<std::size_t>(pitch) * (c.targetHeight + 2), kUntouched);
    CopyEnlarged(frame, PixelTarget{target.data(), pitch, c.targetWidth, c.targetHeight}, c.scale);
    const int shownWidth = std::min(c.width, c.targetWidth / c.scale) * c.scale;
    const int shownHeight = std::min(c.height, c.targetHeight / c.scale) * c.scale;
    for (int y = 0; y < c.targetHeight + 2; ++y) {
      for (int x = 0; x < pitch; ++x) {
        const Pixel expected = x < shownWidth && y < shownHeight
                                   ? frame.PixelAt(x / c.scale, y / c.scale)
                                   : kUntouched;
        ASSERT_EQ(target[static_cast<std::size_t>(y) * pitch + x], expected)
            << c.width << "x" << c.height << " at " << c.scale << ": " << x << ", " << y;
      }
    }
  }
}

// The vector code and the plain code double a row alike, at every length around the vector's.
TEST(DoubleRowTest, VectorAndPlainCodeAgreeAtEveryLength) {
  if (!CpuHasAvx2()) GTEST_SKIP() << "this CPU has no AVX2";
  std::vector<Pixel> source(40);
  for (std::size_t i = 0; i < source.size(); ++i)
    source[i] = static_cast<Pixel>(0x010203 * (i + 1));
  for (int width = 0; width <= 40; ++width) {
    std::vector<Pixel> plain(2 * 82, kUntouched), vector(2 * 82, kUntouched);
    DoubleRow(source.data(), width, plain.data(), plain.data() + 82, false);
    DoubleRow(source.data(), width, vector.data(), vector.data() + 82, true);
    EXPECT_EQ(vector, plain) << width;
    for (int x = 0; x < 82; ++x) {
      const Pixel expected = x < 2 * width ? source[static_cast<std::size_t>(x / 2)] : kUntouched;
      ASSERT_EQ(plain[static_cast<std::size_t>(x)], expected) << width << ": " << x;
      ASSERT_EQ(plain[static_cast<std::size_t>(82 + x)], expected) << width << ": " << x;
    }
  }
}

}  // namespace
}  // namespace talvek::render
