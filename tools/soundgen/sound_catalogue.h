#pragma once

#include <array>

#include "tools/soundgen/synth/stereo_buffer.h"

namespace talvek::soundgen {

enum class FileKind { Wave, Aiff };

// One file the game opens: its exact name in the working directory, its container, how to make
// it, and the RMS level it is brought to (effects evenly loud, music a little below them).
struct SoundFile {
  const char* name;
  FileKind kind;
  StereoBuffer (*render)();
  double targetRms;
};

// The eleven files, in the order of the game's sound channels 1 to 11.
const std::array<SoundFile, 11>& SoundCatalogue();

// Renders one file's sound and brings it to its loudness: no DC, the target RMS, peaks below
// full scale, and silent first and last samples.
StereoBuffer RenderFinished(const SoundFile& file);

}  // namespace talvek::soundgen
