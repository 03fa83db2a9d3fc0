#pragma once

#include <array>

#include "tools/soundgen/synth/stereo_buffer.h"

namespace talvek::soundgen {

enum class FileKind { Wave, Aiff };

// One file the game opens: its exact name in the working directory, its container, how to make
// it, and the integrated loudness it is mastered to.
struct SoundFile {
  const char* name;
  FileKind kind;
  StereoBuffer (*render)();
  double loudnessLufs;
};

// The eleven files, in the order of the game's sound channels 1 to 11.
const std::array<SoundFile, 11>& SoundCatalogue();

// Renders one file's sound and masters it: silent first and last samples, its loudness, the
// true peak below the ceiling and no DC offset.
StereoBuffer RenderFinished(const SoundFile& file);

}  // namespace talvek::soundgen
