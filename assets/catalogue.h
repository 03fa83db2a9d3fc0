#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace talvek::assets {

// How a picture is stored: a 24-bit uncompressed bitmap, always drawn with the colour of its
// bottom-left pixel left out, or a baseline three-component JPEG, always drawn opaque.
enum class Kind { Bitmap, Jpeg };

struct KeyColour {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend constexpr bool operator==(KeyColour, KeyColour) = default;
};

struct CatalogueEntry {
  std::string_view name;  // owner window and component, as the game names it
  Kind kind;
  int width;
  int height;
  KeyColour key;  // the background colour of a bitmap; unused for a JPEG
};

constexpr std::string_view FileExtension(Kind kind) {
  return kind == Kind::Bitmap ? ".bmp" : ".jpg";
}

inline constexpr KeyColour kBlueKey{0, 0, 255};
inline constexpr KeyColour kBlackKey{0, 0, 0};
inline constexpr KeyColour kNoKey{0, 0, 0};

// Every picture of the game. The build reads the names and kinds of this table from this file
// (one entry per line, name first) to know which files the art tool writes, so keep that form.
inline constexpr std::array<CatalogueEntry, 56> kCatalogue{{
    {"Form1.Image4", Kind::Bitmap, 397, 144, kBlueKey},   // second logo on the title window
    {"Form3.Image1", Kind::Jpeg, 2500, 1562, kNoKey},     // intro nebula
    {"Form3.Image2", Kind::Bitmap, 812, 427, kBlueKey},   // large ship
    {"Form3.Image3", Kind::Bitmap, 729, 224, kBlackKey},  // title logo
    {"Form3.Image4", Kind::Bitmap, 397, 144, kBlueKey},   // second logo
    {"Form3.Image5", Kind::Bitmap, 188, 151, kBlueKey},   // the talvek
    {"Form3.Image6", Kind::Bitmap, 571, 393, kBlueKey},   // boss of level 1
    {"Form3.Image7", Kind::Bitmap, 865, 547, kBlueKey},   // boss of level 2
    {"Form3.Image8", Kind::Bitmap, 918, 401, kBlueKey},   // boss of level 3
    {"Form3.Image9", Kind::Bitmap, 882, 416, kBlueKey},   // boss of level 4
    {"Form3.Image10", Kind::Bitmap, 949, 597, kBlueKey},  // boss of level 5
    {"Form3.Image11", Kind::Jpeg, 67, 66, kNoKey},        // module icon: guns
    {"Form3.Image12", Kind::Jpeg, 67, 66, kNoKey},        // module icon: armour repairer
    {"Form3.Image13", Kind::Jpeg, 65, 64, kNoKey},        // module icon: afterburner
    {"Form3.Image14", Kind::Jpeg, 65, 64, kNoKey},        // status icon: shield
    {"Form3.Image15", Kind::Jpeg, 66, 65, kNoKey},        // status icon: armour
    {"Form3.Image16", Kind::Jpeg, 66, 64, kNoKey},        // status icon: structure
    {"Form3.Image17", Kind::Bitmap, 227, 76, kBlueKey},   // small title logo
    {"Form4.Image2", Kind::Jpeg, 10000, 1500, kNoKey},    // battle backdrop
    {"Form4.Image3", Kind::Bitmap, 35, 35, kBlackKey},    // engine flame, bright
    {"Form4.Image4", Kind::Bitmap, 35, 35, kBlackKey},    // engine flame, dim
    {"Form4.Image5", Kind::Bitmap, 188, 151, kBlueKey},   // the talvek tinted green
    {"Form4.Image6", Kind::Jpeg, 200, 100, kNoKey},       // capacitor gauge
    {"Form4.Image7", Kind::Bitmap, 35, 35, kBlackKey},    // engine flame, long
    {"Form4.Image8", Kind::Bitmap, 50, 50, kBlueKey},     // explosion frame 1
    {"Form4.Image9", Kind::Bitmap, 50, 50, kBlueKey},     // explosion frame 2
    {"Form4.Image10", Kind::Bitmap, 50, 50, kBlueKey},    // explosion frame 3
    {"Form4.Image11", Kind::Bitmap, 50, 50, kBlueKey},    // explosion frame 4
    {"Form4.Image12", Kind::Bitmap, 50, 50, kBlueKey},    // explosion frame 5
    {"Form4.Image13", Kind::Bitmap, 50, 50, kBlueKey},    // explosion frame 6
    {"Form4.Image14", Kind::Bitmap, 50, 50, kBlueKey},    // explosion frame 7
    {"Form4.Image15", Kind::Bitmap, 50, 50, kBlueKey},    // explosion frame 8
    {"Form4.Image16", Kind::Bitmap, 50, 50, kBlueKey},    // explosion frame 9
    {"Form4.Image17", Kind::Bitmap, 50, 50, kBlueKey},    // explosion frame 10
    {"Form4.Image18", Kind::Bitmap, 188, 151, kBlueKey},  // the talvek tinted red
    {"Form4.Image19", Kind::Bitmap, 10, 10, kBlueKey},    // red can
    {"Form4.Image20", Kind::Bitmap, 10, 10, kBlueKey},    // blue can
    {"Form4.Image21", Kind::Bitmap, 259, 193, KeyColour{23, 56, 255}},  // asteroid
    {"Form4.Image22", Kind::Bitmap, 166, 94, KeyColour{9, 255, 3}},     // hostile frigate
    {"Form4.Image23", Kind::Bitmap, 513, 669, KeyColour{238, 11, 0}},   // warp flash
    {"Form5.Image3", Kind::Jpeg, 1440, 1075, kNoKey},                   // explosion backdrop
    {"Form6.Image2", Kind::Jpeg, 100, 62, kNoKey},                      // badge 1
    {"Form6.Image3", Kind::Jpeg, 100, 62, kNoKey},                      // badge 2
    {"Form6.Image4", Kind::Jpeg, 100, 62, kNoKey},                      // badge 3
    {"Form6.Image5", Kind::Jpeg, 100, 62, kNoKey},                      // badge 4
    {"Form6.Image6", Kind::Jpeg, 100, 62, kNoKey},                      // badge 5
    {"Form6.Image7", Kind::Jpeg, 100, 62, kNoKey},                      // badge 6
    {"Form6.Image8", Kind::Jpeg, 100, 62, kNoKey},                      // badge 7
    {"Form6.Image9", Kind::Jpeg, 100, 62, kNoKey},                      // badge 8
    {"Form6.Image10", Kind::Jpeg, 100, 62, kNoKey},                     // badge 9
    {"Form6.Image11", Kind::Jpeg, 100, 62, kNoKey},                     // badge 10
    {"Form6.Image12", Kind::Jpeg, 100, 62, kNoKey},                     // badge 11
    {"Form6.Image13", Kind::Jpeg, 100, 62, kNoKey},                     // badge 12
    {"Form6.Image14", Kind::Jpeg, 100, 62, kNoKey},                     // badge 13
    {"Form6.Image15", Kind::Jpeg, 100, 62, kNoKey},                     // badge 14
    {"Form6.Image16", Kind::Jpeg, 100, 62, kNoKey},                     // badge 15
}};

// The catalogue entry of a picture, if the name is one.
constexpr std::optional<CatalogueEntry> FindEntry(std::string_view name) {
  for (const CatalogueEntry& entry : kCatalogue) {
    if (entry.name == name) return entry;
  }
  return std::nullopt;
}

}  // namespace talvek::assets
