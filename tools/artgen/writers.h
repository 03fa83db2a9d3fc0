#pragma once

#include <string>

#include "tools/artgen/image.h"

namespace talvek::artgen {

// A 24-bit uncompressed bottom-up bitmap with a 40-byte info header.
void WriteBitmap(const std::string& path, const Image& image);
// A baseline JPEG with three components; fineDetail keeps full colour resolution.
void WriteJpeg(const std::string& path, const Image& image, int quality, bool fineDetail);

}  // namespace talvek::artgen
