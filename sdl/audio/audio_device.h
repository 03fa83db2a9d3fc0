#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/media_player.h"
#include "sdl/audio/sound_decoder.h"
#include "sdl/audio/sound_stream.h"
#include "sound/limiter.h"

namespace talvek::sdl {

class MixerChannel;

// The audio output of the game: opens the mixer on construction and closes it on destruction.
// It must outlive every MixerChannel made on it, and only one exists at a time.
//
// The mixer sums the channels in 32-bit floats and passes the sum through a limiter, so that
// any number of sounds at once stays under full scale; a single sound keeps the level of its
// file. Each role has a volume of its own.
//
// Without any working output device the game runs silently instead of failing: the device then
// reports HasOutput() false and opens the mixer on SDL's dummy driver, only so that channels can
// still decode, and so check, their files at start-up.
class AudioDevice {
 public:
  // Throws std::runtime_error if audio cannot be set up even for decoding, and
  // std::logic_error if another AudioDevice exists.
  AudioDevice();
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool HasOutput() const { return hasOutput_; }
  // Why there is no output (the audio system's text); empty when there is.
  const std::string& NoOutputReason() const { return noOutputReason_; }

  // A mixer channel of its own for each sound channel, so that all of them sound together.
  int ReserveChannel();

  // The volume of a role in percent, clamped to 0..100; 100, the start, plays the files'
  // level. The gain follows the square of the percentage, so the steps sound even: 50 % is
  // 12 dB down, 10 % 40 dB.
  void SetVolume(platform::SoundRole role, int percent);
  // The gain the channels of the role apply, from any thread.
  float Gain(platform::SoundRole role) const { return gains_[Index(role)].load(); }

  // Pauses every channel where it is, or resumes the channels it paused from exactly there
  // (see MixerChannel). Pausing twice is pausing once.
  void Pause(bool paused);
  bool SoundPaused() const { return paused_; }

  // The thread that decodes the streamed sounds ahead, started with the first of them.
  StreamFeeder& Feeder();

  // Every channel made on the device is known to it while it exists, for pausing.
  void Attach(MixerChannel& channel);
  void Detach(MixerChannel& channel);
  // The mixer's sample format, which every sound is decoded to.
  const MixFormat& Format() const { return format_; }
  // Bytes per sample frame of the mixer's format: positions are counted in these frames.
  int FrameBytes() const { return format_.FrameBytes(); }

 private:
  bool hasOutput_ = false;
  std::string noOutputReason_;
  static int Index(platform::SoundRole role) { return role == platform::SoundRole::Music ? 0 : 1; }
  static void LimitMix(void* self, std::uint8_t* stream, int bytes);
  void Close();

  std::vector<MixerChannel*> channels_;
  bool paused_ = false;
  int channelsAllocated_ = 0;
  int channelsReserved_ = 0;
  MixFormat format_;
  std::unique_ptr<sound::Limiter> limiter_;
  std::unique_ptr<StreamFeeder> feeder_;
  std::atomic<float> gains_[2] = {1.0f, 1.0f};
};

}  // namespace talvek::sdl
