#pragma once

#include <cstddef>
#include <span>

#include "render/picture.h"

namespace talvek::assets {

// A 24-bit uncompressed bitmap (bottom-up or top-down) as a keyed picture. Throws
// std::runtime_error for any other layout or a truncated file.
render::Picture DecodeBitmap(std::span<const std::byte> file);

// A JPEG as an opaque picture, decoded with libjpeg into XRGB. Throws std::runtime_error with
// libjpeg's message for data it cannot decode.
render::Picture DecodeJpeg(std::span<const std::byte> file);

}  // namespace talvek::assets
