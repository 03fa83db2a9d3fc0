#include <stdexcept>
#include <string>

#include "render/face.h"

namespace talvek::render {

// Without fontconfig (Windows) no installed face is looked for: the face the game draws in is
// the one it ships, never one the system picks.
FaceFile InstalledFace(std::string_view families) {
  throw std::runtime_error("typeface: no " + std::string(kShippedFaceFile) +
                           " beside the game, and this system has no font service to find \"" +
                           std::string(families) + "\"");
}

}  // namespace talvek::render
