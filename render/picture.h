#pragma once

#include <cstdint>
#include <vector>

#include "render/colour.h"

namespace talvek::render {

// A picture ready to draw: pixels in the surface's format, and for a keyed bitmap the runs of
// opaque pixels per row, worked out once so that drawing skips the key colour without testing
// every pixel.
class Picture {
 public:
  struct Run {
    std::int32_t start;   // first column of the run
    std::int32_t length;  // number of opaque pixels
  };

  Picture() = default;

  // A JPEG picture: every pixel is drawn.
  static Picture Opaque(int width, int height, std::vector<Pixel> pixels);

  // A transparent bitmap: the colour of its bottom-left pixel is the key colour, and every
  // pixel of exactly that colour is left out, wherever it lies in the picture.
  static Picture Keyed(int width, int height, std::vector<Pixel> pixels);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  bool IsKeyed() const { return keyed_; }
  Pixel KeyPixel() const { return key_; }

  const Pixel* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  Pixel At(int x, int y) const { return Row(y)[x]; }

  // Opaque runs of row y, in increasing column order (keyed pictures only).
  const Run* RunsBegin(int y) const { return runs_.data() + rowRuns_[y]; }
  const Run* RunsEnd(int y) const { return runs_.data() + rowRuns_[y + 1]; }

 private:
  int width_ = 0;
  int height_ = 0;
  bool keyed_ = false;
  Pixel key_ = 0;
  std::vector<Pixel> pixels_;
  std::vector<Run> runs_;
  std::vector<std::uint32_t> rowRuns_;  // index into runs_ per row, height + 1 entries
};

}  // namespace talvek::render
