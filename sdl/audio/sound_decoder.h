#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sound/sound_file.h"

struct _SDL_AudioStream;

namespace talvek::sdl {

// The mixer's sample format, which every channel's sound is converted to.
struct MixFormat {
  std::uint16_t sdlFormat = 0;  // an SDL_AudioFormat
  int channels = 0;
  int rate = 0;

  // 32-bit floats in the machine's byte order, as the mixer mixes: a sum of them can go above
  // full scale without clipping.
  static MixFormat Float32(int channels, int rate);

  int FrameBytes() const;
};

// Decodes a sound file from its start into the mixer's format, converting the sample
// encoding, the channels and the rate as needed, a block of the file at a time.
class SoundDecoder {
 public:
  // Throws std::runtime_error naming the file if its format cannot be converted.
  SoundDecoder(const sound::SoundFile& file, const MixFormat& to);
  ~SoundDecoder();
  SoundDecoder(const SoundDecoder&) = delete;
  SoundDecoder& operator=(const SoundDecoder&) = delete;

  // Writes up to `frames` frames of the mixer's format and returns how many; fewer only at the
  // end of the sound.
  std::size_t Decode(void* out, std::size_t frames);
  // Back to the start of the sound.
  void Restart();
  // The number of frames the whole sound gives in the mixer's format: the file's frames at the
  // mixer's rate, rounded.
  std::uint64_t ExpectedFrames() const;

 private:
  bool FeedBlock();

  const sound::SoundFile& file_;
  MixFormat to_;
  _SDL_AudioStream* stream_ = nullptr;
  std::uint64_t nextFrame_ = 0;  // of the file, fed to the converter next
  std::uint64_t decodedFrames_ = 0;
  bool flushed_ = false;
  std::vector<unsigned char> raw_;
  std::vector<std::int32_t> widened_;  // 24-bit samples, as the converter takes them
};

// The whole sound of a file in the mixer's format.
std::vector<unsigned char> DecodeWhole(const sound::SoundFile& file, const MixFormat& to);

}  // namespace talvek::sdl
