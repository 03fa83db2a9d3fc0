#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "render/colour.h"
#include "render/frame_surface.h"
#include "render/picture.h"
#include "render/text.h"

namespace talvek::render::testing {

// The game's face as the game finds it, with the build folder for its own: the face shipped
// there (on Windows), else the installed one.
inline FaceFile GameFaceOfTests() {
  return GameFace(std::filesystem::path(TALVEK_FACE_FOLDER));
}

// Loading a face costs a lookup and a read of its file; every test shares one.
inline Typeface& SharedTypeface() {
  static Typeface typeface(GameFaceOfTests());
  return typeface;
}

// One letter per colour of the game, so that expected pixels can be drawn as text.
inline constexpr struct {
  char letter;
  Colour colour;
} kPalette[] = {
    {'.', colour::White}, {'#', colour::Black},   {'r', colour::Red},  {'y', colour::Yellow},
    {'n', colour::Navy},  {'f', colour::Fuchsia}, {'b', colour::Blue}, {'g', colour::Green},
};

inline char LetterOf(Pixel pixel) {
  for (const auto& entry : kPalette) {
    if (ToPixel(entry.colour) == pixel) return entry.letter;
  }
  return '?';
}

inline Pixel PixelOf(char letter) {
  for (const auto& entry : kPalette) {
    if (entry.letter == letter) return ToPixel(entry.colour);
  }
  return 0x123456;
}

// The surface as rows of palette letters, one row per line.
inline std::string Art(const FrameSurface& surface) {
  std::string art;
  for (int y = 0; y < surface.Height(); ++y) {
    for (int x = 0; x < surface.Width(); ++x) art += LetterOf(surface.PixelAt(x, y));
    art += '\n';
  }
  return art;
}

// A picture from rows of palette letters separated by spaces.
inline Picture PictureFromArt(std::string_view art, bool keyed) {
  std::vector<Pixel> pixels;
  int width = 0;
  int height = 0;
  int column = 0;
  for (const char letter : art) {
    if (letter == ' ') {
      width = column;
      column = 0;
      continue;
    }
    if (column == 0) ++height;
    pixels.push_back(PixelOf(letter));
    ++column;
  }
  if (height == 1) width = column;
  return keyed ? Picture::Keyed(width, height, std::move(pixels))
               : Picture::Opaque(width, height, std::move(pixels));
}

}  // namespace talvek::render::testing
