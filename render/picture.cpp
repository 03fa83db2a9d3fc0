/*
 * Builds pictures in one of three storage forms and reads single pixels back from any of them.
 * Each factory checks its arguments before filling a picture, throwing std::invalid_argument on a
 * mismatch. Which members are filled decides how a pixel is found later: a source, packed runs, or
 * plain rows.
 */
#include "render/picture.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace talvek::render {

namespace {

// Only the colour counts when matching the key: the unused top byte of an XRGB pixel may hold
// anything a decoder left there.
constexpr Pixel kColourMask = 0x00ffffffu;

void CheckSize(int width, int height, const std::vector<Pixel>& pixels) {
  // Negative sizes are refused first, since the cast to size_t would turn them into huge values.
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
  // Entry y + 1 ends row y and starts the next, so an empty picture still has valid, empty rows.
  picture.rows_.assign(static_cast<std::size_t>(height) + 1, KeyedRow{0, 0});
  if (picture.Empty()) return picture;
  picture.key_ = pixels[static_cast<std::size_t>(height - 1) * width];
  const Pixel key = picture.key_ & kColourMask;
  // The runs' pixels move to the front of the same buffer, which then shrinks to them: a
  // run's pixels never lie before where they land.
  std::size_t packed = 0;
  for (int y = 0; y < height; ++y) {
    const std::size_t rowStart = static_cast<std::size_t>(y) * width;
    int x = 0;
    while (x < width) {
      while (x < width && (pixels[rowStart + x] & kColourMask) == key) ++x;
      const int start = x;
      while (x < width && (pixels[rowStart + x] & kColourMask) != key)
        pixels[packed++] = pixels[rowStart + x++];
      if (x > start) picture.runs_.push_back(Run{start, x - start});
    }
    // For key K, a first row K A A K B gives runs {1,2} and {4,1}, packs A A B, and stores {2,3}
    // here.
    picture.rows_[y + 1] = KeyedRow{static_cast<std::uint32_t>(picture.runs_.size()),
                                    static_cast<std::uint32_t>(packed)};
  }
  pixels.resize(packed);
  pixels.shrink_to_fit();
  picture.runs_.shrink_to_fit();
  picture.pixels_ = std::move(pixels);
  return picture;
}

Picture Picture::Pieced(int width, int height, int pieceWidth,
                        std::shared_ptr<PieceSource> source) {
  // A piece width below 1 is refused because At divides by it.
  if (width < 0 || height < 0 || pieceWidth < 1 || !source) {
    throw std::invalid_argument(
        "picture: a pieced picture needs a size, a piece width and a source");
  }
  Picture picture;
  picture.width_ = width;
  picture.height_ = height;
  picture.pieceWidth_ = pieceWidth;
  picture.source_ = std::move(source);
  return picture;
}

Pixel Picture::At(int x, int y) const {
  // Tested before keyed_: a pieced picture is not keyed and its pixels_ is empty, so Row would
  // have nothing to read.
  if (source_) {
    source_->Acquire(x, x + 1);
    const int index = x / pieceWidth_;
    const int left = index * pieceWidth_;
    // The last piece may be narrower, which changes its row stride: with width 10 and pieces of 4,
    // x = 9 is column 1 of piece 2, 2 wide.
    const int width = std::min(pieceWidth_, width_ - left);
    return source_->Piece(index)[static_cast<std::size_t>(y) * width + (x - left)];
  }
  if (!keyed_) return Row(y)[x];
  const Pixel* pixels = RunPixels(y);
  // Runs ascend, so the search stops at the first one starting beyond x; passed runs advance the
  // packed pixel pointer.
  for (const Run* run = RunsBegin(y); run != RunsEnd(y) && run->start <= x; ++run) {
    if (x < run->start + run->length) return pixels[x - run->start];
    pixels += run->length;
  }
  return key_;
}

}  // namespace talvek::render
