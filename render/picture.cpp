#include "render/picture.h"

#include <stdexcept>
#include <utility>

namespace talvek::render {

namespace {

// Only the colour counts when matching the key: the unused top byte of an XRGB pixel may hold
// anything a decoder left there.
constexpr Pixel kColourMask = 0x00ffffffu;

void CheckSize(int width, int height, const std::vector<Pixel>& pixels) {
  if (width < 0 || height < 0 ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    throw std::invalid_argument("picture: pixel count does not match its size");
  }
}

}  // namespace

Picture Picture::Opaque(int width, int height, std::vector<Pixel> pixels) {
  CheckSize(width, height, pixels);
  Picture picture;
  picture.width_ = width;
  picture.height_ = height;
  picture.pixels_ = std::move(pixels);
  return picture;
}

Picture Picture::Keyed(int width, int height, std::vector<Pixel> pixels) {
  CheckSize(width, height, pixels);
  Picture picture;
  picture.width_ = width;
  picture.height_ = height;
  picture.keyed_ = true;
  picture.pixels_ = std::move(pixels);
  picture.rowRuns_.reserve(static_cast<std::size_t>(height) + 1);
  picture.rowRuns_.push_back(0);
  if (picture.Empty()) {
    picture.rowRuns_.resize(static_cast<std::size_t>(height) + 1, 0);
    return picture;
  }
  picture.key_ = picture.At(0, height - 1);
  const Pixel key = picture.key_ & kColourMask;
  for (int y = 0; y < height; ++y) {
    const Pixel* row = picture.Row(y);
    int x = 0;
    while (x < width) {
      while (x < width && (row[x] & kColourMask) == key) ++x;
      const int start = x;
      while (x < width && (row[x] & kColourMask) != key) ++x;
      if (x > start) picture.runs_.push_back(Run{start, x - start});
    }
    picture.rowRuns_.push_back(static_cast<std::uint32_t>(picture.runs_.size()));
  }
  return picture;
}

}  // namespace talvek::render
