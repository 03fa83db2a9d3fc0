#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace talvek::render {

// The game's face: "MS Sans Serif", or failing that the faces closest to it in shape and
// width (Liberation Sans is metric-compatible with the TrueType successor of MS Sans Serif).
inline constexpr std::string_view kGameFontFamilies =
    "MS Sans Serif,Microsoft Sans Serif,Liberation Sans";

// The file of that face the game ships beside its executable where the system has no font
// service to find one installed (Windows): the same file on every system, so that every
// frame, and so every replay, is the same.
inline constexpr std::string_view kShippedFaceFile = "LiberationSans-Regular.ttf";

// A face: the font file and the face's index in it.
struct FaceFile {
  std::filesystem::path path;
  int index = 0;
};

// The installed face that the system's font service (fontconfig) rates closest to `families`,
// a family name or a comma-separated list of them in order of preference. A system without
// fontconfig has none to offer. Throws std::runtime_error naming the families when there is
// none.
FaceFile InstalledFace(std::string_view families);

// The face of the game's texts: kShippedFaceFile in `shippedFolder` (the executable's) where
// it is there, else the installed face closest to kGameFontFamilies. Throws
// std::runtime_error when there is neither.
FaceFile GameFace(const std::optional<std::filesystem::path>& shippedFolder);

}  // namespace talvek::render
