#pragma once

#include <cstdint>
#include <vector>

#include "assets/catalogue.h"

namespace talvek::artgen {

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(Rgb, Rgb) = default;
};

constexpr Rgb ToRgb(assets::KeyColour key) {
  return {key.r, key.g, key.b};
}

// A finished picture: 8-bit RGB, top row first, ready to be written as a file.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;

  Image() = default;
  Image(int w, int h, Rgb fill = {})
      : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
  Rgb& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

}  // namespace talvek::artgen
