#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/os/files.h"

namespace talvek::sound {

// How the samples of a sound file are stored on disk.
enum class SampleEncoding { U8, S8, S16LE, S16BE, S24LE, S24BE, S32LE, S32BE, F32LE, F32BE };

struct SoundFormat {
  SampleEncoding encoding = SampleEncoding::S16LE;
  int channels = 0;
  int rate = 0;

  int SampleBytes() const;
  int FrameBytes() const { return SampleBytes() * channels; }
};

// A sound file that is what its name says and whole: a ".wav" file holds RIFF WAVE, an ".aif"
// file AIFF or AIFF-C, its samples are uncompressed integers or floats, and every sample frame
// that its header declares is in the file. Anything else is refused when it is opened, with a
// message that names the file and says what is wrong in words a player understands.
//
// Checking and reading never block (a named pipe or a device is refused before it is read)
// and never read more than the headers and the sound data they declare.
class SoundFile {
 public:
  // Throws std::runtime_error with the message: `the sound file "NAME" REASON`.
  explicit SoundFile(const std::string& fileName);

  const std::string& Name() const { return name_; }
  const SoundFormat& Format() const { return format_; }
  // Sample frames of sound, as the header declares and the file holds.
  std::uint64_t Frames() const { return frames_; }

  // Reads up to `count` frames from frame `first` on into `out`, in the file's encoding, and
  // returns how many it read: fewer only at the end of the sound, or when the file has shrunk
  // since it was opened. Safe to call from any one thread at a time.
  std::size_t ReadFrames(std::uint64_t first, std::size_t count, void* out) const;

 private:
  std::string name_;
  os::File file_;
  SoundFormat format_;
  std::uint64_t dataOffset_ = 0;
  std::uint64_t frames_ = 0;
};

}  // namespace talvek::sound
