/*
 * Picks the game's font file; a failed check of the shipped path counts as absent, since the
 * error_code overload doesn't throw.
 */
#include "render/face.h"

#include <system_error>

namespace talvek::render {

FaceFile GameFace(const std::optional<std::filesystem::path>& shippedFolder) {
  if (shippedFolder) {
    FaceFile shipped{*shippedFolder / kShippedFaceFile};
    std::error_code error;
    if (std::filesystem::is_regular_file(shipped.path, error)) return shipped;
  }
  return InstalledFace(kGameFontFamilies);
}

}  // namespace talvek::render
