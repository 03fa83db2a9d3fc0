#pragma once

#include <string>

#include "platform/audio/sound_decoder.h"

namespace talvek::platform {

// The audio output of the game: opens the mixer on construction and closes it on destruction.
// It must outlive every MixerChannel made on it, and only one exists at a time.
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
  // The mixer's sample format, which every sound is decoded to.
  const MixFormat& Format() const { return format_; }
  // Bytes per sample frame of the mixer's format: positions are counted in these frames.
  int FrameBytes() const { return format_.FrameBytes(); }

 private:
  bool hasOutput_ = false;
  std::string noOutputReason_;
  int channelsAllocated_ = 0;
  int channelsReserved_ = 0;
  MixFormat format_;
};

}  // namespace talvek::platform
