#pragma once

#include <string>
#include <vector>

#include "tools/artgen/image.h"

namespace talvek::artgen {

// A 24-bit uncompressed bottom-up bitmap with a 40-byte info header.
void WriteBitmap(const std::string& path, const Image& image);
// A baseline JPEG with three components; fineDetail keeps full colour resolution.
void WriteJpeg(const std::string& path, const Image& image, int quality, bool fineDetail);

// One picture of a Windows icon: a square of straight-alpha pixels, the bytes R, G, B and A, top
// row first; and, for a size stored compressed, the same picture as a PNG file.
struct IcoImage {
  int side = 0;
  std::vector<unsigned char> rgba;
  std::vector<unsigned char> png;  // empty: stored as a 32-bit bitmap
};
// A Windows icon file (.ico) of the pictures, in their order, each at most 256 pixels a side.
void WriteIcon(const std::string& path, const std::vector<IcoImage>& pictures);

}  // namespace talvek::artgen
