#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "render/colour.h"
#include "render/face.h"

namespace talvek::render {

// A typeface rasterised with FreeType, with a cache of rendered glyphs per size, so that
// drawing a text costs little more than copying its coverage masks. Sizes are in points at 96
// pixels per inch: 12 points are 16 pixels.
class Typeface {
 public:
  // Loads the face whole from its file. Throws std::runtime_error naming the file when it
  // cannot be read or is no face with a Unicode character map.
  explicit Typeface(const FaceFile& face);
  ~Typeface();
  Typeface(const Typeface&) = delete;
  Typeface& operator=(const Typeface&) = delete;

  // The face's file, for messages and tests.
  const std::filesystem::path& FilePath() const;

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
