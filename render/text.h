#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "render/colour.h"

namespace talvek::render {

// The game's face: "MS Sans Serif", or failing that the faces closest to it in shape and
// width (Liberation Sans is metric-compatible with the TrueType successor of MS Sans Serif).
inline constexpr std::string_view kGameFontFamilies =
    "MS Sans Serif,Microsoft Sans Serif,Liberation Sans";

// A typeface found through fontconfig and rasterised with FreeType, with a cache of rendered
// glyphs per size, so that drawing a text costs little more than copying its coverage masks.
// Sizes are in points at 96 pixels per inch: 12 points are 16 pixels.
class Typeface {
 public:
  // Finds the installed face that fontconfig rates closest to `family`, a family name or a
  // comma-separated list of them in order of preference. Throws
  // std::runtime_error naming the family when there is none or it cannot be loaded.
  explicit Typeface(std::string_view family);
  ~Typeface();
  Typeface(const Typeface&) = delete;
  Typeface& operator=(const Typeface&) = delete;

  // The file that fontconfig chose, for messages and tests.
  const std::string& FilePath() const;

  // Advance width in pixels of the UTF-8 text at the size.
  int TextWidth(int pointSize, std::string_view text);

  // Height of the character cell (ascent plus descent) in pixels.
  int CellHeight(int pointSize);

  // Draws the glyphs of the UTF-8 text, with the top-left corner of the first character cell
  // at (x, y), blended by coverage in `pixel` into `pixels` (row length `pitch` pixels),
  // clipped to the rectangle [clipLeft, clipRight) x [clipTop, clipBottom). Returns the
  // advance width.
  int DrawText(Pixel* pixels, int pitch, int clipLeft, int clipTop, int clipRight, int clipBottom,
               int x, int y, int pointSize, Pixel pixel, std::string_view text);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace talvek::render
