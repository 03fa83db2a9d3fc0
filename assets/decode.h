#pragma once

#include <cstddef>
#include <functional>
#include <span>

#include "render/picture.h"

namespace talvek::assets {

// A 24-bit uncompressed bitmap (bottom-up or top-down) as a keyed picture. Throws
// std::runtime_error for any other layout or a truncated file.
render::Picture DecodeBitmap(std::span<const std::byte> file);

// A JPEG as an opaque picture, decoded with libjpeg into XRGB. Throws std::runtime_error with
// libjpeg's message for data it cannot decode.
render::Picture DecodeJpeg(std::span<const std::byte> file);

struct PictureSize {
  int width = 0;
  int height = 0;
};

// The size a JPEG's header gives, without decoding it. Throws std::runtime_error with
// libjpeg's message for data it cannot read.
PictureSize ReadJpegSize(std::span<const std::byte> file);

// Decodes only the columns [left, left + width) of every row of a JPEG (0 <= left, width >= 1,
// left + width <= the picture's width), handing the rows in order to `row`: its number and its
// `width` pixels, which are exactly those of the same columns of DecodeJpeg. Throws
// std::runtime_error with libjpeg's message for data it cannot decode, and std::out_of_range
// for columns outside the picture.
void DecodeJpegColumns(std::span<const std::byte> file, int left, int width,
                       const std::function<void(int y, const render::Pixel* pixels)>& row);

}  // namespace talvek::assets
