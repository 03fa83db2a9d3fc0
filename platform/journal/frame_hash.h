#pragma once

#include <cstdint>
#include <cstdio>

#include "render/frame_surface.h"

namespace talvek::platform::journal {

// The 64-bit xxHash (XXH3) of the pixels a frame shows: the visible part of the surface, row
// by row, so that two runs can be compared frame by frame.
std::uint64_t FrameHash(const render::FrameSurface& surface);

// Prints one line per presented frame, "<number> <screen> <hash>" with the hash in 16 hex
// digits, for `--frame-hashes`.
class FrameHashPrinter {
 public:
  explicit FrameHashPrinter(std::FILE* out) : out_(out) {}
  void Presented(const char* screen, const render::FrameSurface& surface);

 private:
  std::FILE* out_;
  std::uint64_t frames_ = 0;
};

}  // namespace talvek::platform::journal
