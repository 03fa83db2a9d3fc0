/*
 * Converts a sound file's samples to the mixer's format, rate and channel count through an SDL
 * audio stream. Decode pulls: it has FeedBlock push blocks of the file into the converter until
 * enough output is ready, then takes it out. Two counters keep the place, nextFrame_ in frames of
 * the file and decodedFrames_ in frames of the output, and they differ when the rates do. The
 * output is cut at ExpectedFrames, so silence added to push out the converter's tail does not
 * lengthen the sound.
 */
#include "sdl/audio/sound_decoder.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace talvek::sdl {

namespace {

// About 93 ms of sound at 44100 Hz: small enough to stay in the cache, large enough that a
// read costs little per frame. It also outlasts the resampler's look-ahead, which a flush alone
// does not always push out: a block of silence after the sound does, and the count of frames
// the sound gives cuts it off again.
constexpr std::size_t kBlockFrames = 4096;

SDL_AudioFormat SdlFormatOf(sound::SampleEncoding encoding) {
  switch (encoding) {
    case sound::SampleEncoding::U8:
      return AUDIO_U8;
    case sound::SampleEncoding::S8:
      return AUDIO_S8;
    case sound::SampleEncoding::S16LE:
      return AUDIO_S16LSB;
    case sound::SampleEncoding::S16BE:
      return AUDIO_S16MSB;
    // SDL has no 24-bit format, so these are declared as 32-bit samples, and FeedBlock widens them
    // before they go in.
    case sound::SampleEncoding::S24LE:
    case sound::SampleEncoding::S24BE:
    case sound::SampleEncoding::S32LE:
      return AUDIO_S32LSB;
    case sound::SampleEncoding::S32BE:
      return AUDIO_S32MSB;
    case sound::SampleEncoding::F32LE:
      return AUDIO_F32LSB;
    case sound::SampleEncoding::F32BE:
      return AUDIO_F32MSB;
  }
  return AUDIO_S16LSB;
}

bool Is24Bit(sound::SampleEncoding encoding) {
  return encoding == sound::SampleEncoding::S24LE || encoding == sound::SampleEncoding::S24BE;
}

}  // namespace

MixFormat MixFormat::Float32(int channels, int rate) {
  return MixFormat{AUDIO_F32SYS, channels, rate};
}

int MixFormat::FrameBytes() const {
  // Stereo floats take 32 / 8 * 2 = 8 bytes a frame.
  return static_cast<int>(SDL_AUDIO_BITSIZE(sdlFormat) / 8) * channels;
}

SoundDecoder::SoundDecoder(const sound::SoundFile& file, const MixFormat& to)
    : file_(file), to_(to) {
  const sound::SoundFormat& from = file.Format();
  stream_ = SDL_NewAudioStream(SdlFormatOf(from.encoding), static_cast<Uint8>(from.channels),
                               from.rate, to.sdlFormat, static_cast<Uint8>(to.channels), to.rate);
  if (stream_ == nullptr) {
    throw std::runtime_error(
        "the sound file \"" + file.Name() +
        "\" is in a sound format the game cannot play: " + std::to_string(from.channels) +
        " channels at " + std::to_string(from.rate) + " Hz (" + SDL_GetError() + ")");
  }
  raw_.resize(kBlockFrames * static_cast<std::size_t>(from.FrameBytes()));
  if (Is24Bit(from.encoding))
    widened_.resize(kBlockFrames * static_cast<std::size_t>(from.channels));
}

SoundDecoder::~SoundDecoder() {
  SDL_FreeAudioStream(stream_);
}

void SoundDecoder::Restart() {
  // Also drops what the converter still holds, which would otherwise be heard ahead of the first
  // frame. The counters and the flush mark must go back with it, or FeedBlock would refuse to
  // feed.
  SDL_AudioStreamClear(stream_);
  nextFrame_ = 0;
  decodedFrames_ = 0;
  flushed_ = false;
}

std::uint64_t SoundDecoder::ExpectedFrames() const {
  const auto rate = static_cast<std::uint64_t>(file_.Format().rate);
  const auto target = static_cast<std::uint64_t>(to_.rate);
  // Half the divisor is added to round to the nearest frame: 1000 frames at 48000 Hz make 918.75
  // at 44100 Hz, counted as 919.
  return (file_.Frames() * target + rate / 2) / rate;
}

// Puts the next block of the file into the converter, or flushes it at the end of the sound.
bool SoundDecoder::FeedBlock() {
  if (flushed_) return false;
  const sound::SoundFormat& from = file_.Format();
  std::size_t frames = file_.ReadFrames(nextFrame_, kBlockFrames, raw_.data());
  nextFrame_ += frames;
  const bool end = frames == 0;
  // With equal rates there is no resampler holding frames back, so a flush is enough and no
  // silence is needed.
  if (end && from.rate == to_.rate) {
    SDL_AudioStreamFlush(stream_);
    flushed_ = true;
    return true;
  }
  if (end) {
    frames = kBlockFrames;
    // Unsigned 8-bit samples have their middle at 0x80; zeros there would be full negative swing,
    // not silence.
    std::fill(raw_.begin(), raw_.end(), from.encoding == sound::SampleEncoding::U8 ? 0x80 : 0);
  }
  const void* samples = raw_.data();
  std::size_t bytes = frames * static_cast<std::size_t>(from.FrameBytes());
  if (Is24Bit(from.encoding)) {
    const bool little = from.encoding == sound::SampleEncoding::S24LE;
    const std::size_t count = frames * static_cast<std::size_t>(from.channels);
    for (std::size_t i = 0; i < count; ++i) {
      const unsigned char* s = &raw_[3 * i];
      const std::uint32_t low = little ? s[0] : s[2];
      const std::uint32_t mid = s[1];
      const std::uint32_t high = little ? s[2] : s[0];
      // The three bytes go to the top of the word, which puts the sign bit in place without
      // extending it and keeps the level: little-endian 56 34 12 becomes 0x12345600.
      widened_[i] = static_cast<std::int32_t>((high << 24) | (mid << 16) | (low << 8));
    }
    samples = widened_.data();
    bytes = count * sizeof(std::int32_t);
  }
  SDL_AudioStreamPut(stream_, samples, static_cast<int>(bytes));
  if (end) {
    SDL_AudioStreamFlush(stream_);
    flushed_ = true;
  }
  return true;
}

// Gives fewer frames than asked only when the sound runs out or the converter fails, and 0 from
// then on at the end, which DecodeWhole takes as its signal to stop.
std::size_t SoundDecoder::Decode(void* out, std::size_t frames) {
  const auto frameBytes = static_cast<std::size_t>(to_.FrameBytes());
  // The inner minimum keeps the unsigned subtraction from wrapping below zero.
  frames = static_cast<std::size_t>(std::min<std::uint64_t>(
      frames, ExpectedFrames() - std::min(ExpectedFrames(), decodedFrames_)));
  const std::size_t wanted = frames * frameBytes;
  // Ends when enough output is ready, or when FeedBlock returns false because the converter has
  // been flushed.
  while (static_cast<std::size_t>(SDL_AudioStreamAvailable(stream_)) < wanted && FeedBlock()) {
  }
  const int got = SDL_AudioStreamGet(stream_, out, static_cast<int>(wanted));
  // SDL returns -1 on an error, which counts as no frames here.
  const std::size_t decoded = got > 0 ? static_cast<std::size_t>(got) / frameBytes : 0;
  decodedFrames_ += decoded;
  return decoded;
}

std::vector<unsigned char> DecodeWhole(const sound::SoundFile& file, const MixFormat& to) {
  SoundDecoder decoder(file, to);
  const auto frameBytes = static_cast<std::size_t>(to.FrameBytes());
  // One block more than the sound needs, because each call asks for a whole block, even the last
  // one that finds nothing left.
  std::vector<unsigned char> sound((decoder.ExpectedFrames() + kBlockFrames) * frameBytes);
  std::size_t frames = 0;
  for (;;) {
    if ((frames + kBlockFrames) * frameBytes > sound.size())
      sound.resize(sound.size() + kBlockFrames * frameBytes);
    const std::size_t got = decoder.Decode(sound.data() + frames * frameBytes, kBlockFrames);
    if (got == 0) break;
    frames += got;
  }
  // Cut to the frames that really came, since the length of an effect is taken from the size of
  // this buffer.
  sound.resize(frames * frameBytes);
  sound.shrink_to_fit();
  return sound;
}

}  // namespace talvek::sdl
