#pragma once

#include <filesystem>

#include "tools/soundgen/sound_catalogue.h"
#include "tools/soundgen/synth/stereo_buffer.h"

namespace talvek::soundgen {

// Writes 16-bit PCM, 44100 Hz, stereo: RIFF WAVE or AIFF. Samples are rounded, not dithered,
// so the bytes depend on the signal alone. Throws std::runtime_error with the path on failure.
void WriteSoundFile(const std::filesystem::path& path, FileKind kind, const StereoBuffer& buffer);

}  // namespace talvek::soundgen
