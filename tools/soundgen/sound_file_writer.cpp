/*
 * Converts a finished buffer to interleaved 16-bit frames in memory and hands them to libsndfile
 * in one call, throwing if the file cannot be opened or takes fewer frames than given.
 */
#include "tools/soundgen/sound_file_writer.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace talvek::soundgen {

namespace {

// The clamp comes before the cast because an out-of-range value would not fit 16 bits. Full scale
// is symmetric: 1.0 becomes 32767 and -1.0 becomes -32767.
std::int16_t ToPcm16(float value) {
  const double scaled = std::round(std::clamp(double(value), -1.0, 1.0) * 32767.0);
  return static_cast<std::int16_t>(scaled);
}

}  // namespace

void WriteSoundFile(const std::filesystem::path& path, FileKind kind, const StereoBuffer& buffer) {
  SF_INFO info{};
  info.samplerate = kSampleRate;
  info.channels = 2;
  info.format = (kind == FileKind::Wave ? SF_FORMAT_WAV : SF_FORMAT_AIFF) | SF_FORMAT_PCM_16;
  // The pointer closes the file on every way out, including the throw after a short write.
  const std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file(sf_open(path.c_str(), SFM_WRITE, &info),
                                                         sf_close);
  if (!file) {
    throw std::runtime_error("cannot write " + path.string() + ": " + sf_strerror(nullptr));
  }
  std::vector<std::int16_t> interleaved(2 * buffer.Frames());
  for (std::size_t i = 0; i < buffer.Frames(); ++i) {
    interleaved[2 * i] = ToPcm16(buffer.Left(i));
    interleaved[2 * i + 1] = ToPcm16(buffer.Right(i));
  }
  const auto frames = static_cast<sf_count_t>(buffer.Frames());
  if (sf_writef_short(file.get(), interleaved.data(), frames) != frames) {
    throw std::runtime_error("cannot write " + path.string() + ": " + sf_strerror(file.get()));
  }
}

}  // namespace talvek::soundgen
