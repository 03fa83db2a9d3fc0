#include "platform/journal/frame_hash.h"

// The state on the stack: hashing a frame allocates nothing.
#define XXH_STATIC_LINKING_ONLY
#include <xxhash.h>

#include <cinttypes>

namespace talvek::platform::journal {

std::uint64_t FrameHash(const render::FrameSurface& surface) {
  XXH3_state_t state;
  XXH3_64bits_reset(&state);
  const int width = surface.VisibleWidth();
  const int height = surface.VisibleHeight();
  // The size is part of what a frame shows: an empty 10 x 0 frame is not an empty 0 x 10 one.
  const std::int32_t size[2] = {width, height};
  XXH3_64bits_update(&state, size, sizeof size);
  for (int y = 0; y < height; ++y) {
    XXH3_64bits_update(&state, surface.Pixels() + static_cast<std::size_t>(y) * surface.Pitch(),
                       static_cast<std::size_t>(width) * sizeof(render::Pixel));
  }
  return XXH3_64bits_digest(&state);
}

void FrameHashPrinter::Presented(const char* screen, const render::FrameSurface& surface) {
  ++frames_;
  std::fprintf(out_, "%" PRIu64 " %s %016" PRIx64 "\n", frames_, screen, FrameHash(surface));
}

}  // namespace talvek::platform::journal
