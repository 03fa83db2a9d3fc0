#pragma once

#include <cstdint>

namespace talvek::render {

// A colour as the game writes it: a 24-bit number with blue in the high byte and red in the
// low byte (0x00BBGGRR).
using Colour = std::uint32_t;

// A pixel of the frame surface: 32-bit XRGB (0x00RRGGBB), the window's native format, so a
// finished frame uploads without conversion.
using Pixel = std::uint32_t;

constexpr Pixel ToPixel(Colour c) {
  return ((c & 0xffu) << 16) | (c & 0xff00u) | ((c >> 16) & 0xffu);
}

constexpr Pixel RgbPixel(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return (Pixel{r} << 16) | (Pixel{g} << 8) | Pixel{b};
}

// The twelve colours of the game.
namespace colour {
inline constexpr Colour Black = 0x000000;
inline constexpr Colour Maroon = 0x000080;
inline constexpr Colour Green = 0x008000;
inline constexpr Colour Navy = 0x800000;
inline constexpr Colour Teal = 0x808000;
inline constexpr Colour Red = 0x0000ff;
inline constexpr Colour Blue = 0xff0000;
inline constexpr Colour Yellow = 0x00ffff;
inline constexpr Colour Aqua = 0xffff00;
inline constexpr Colour Silver = 0xc0c0c0;
inline constexpr Colour Fuchsia = 0xff00ff;
inline constexpr Colour White = 0xffffff;
}  // namespace colour

}  // namespace talvek::render
