#pragma once

#include <string>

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
  // Bytes per sample frame of the mixer's format: positions are counted in these frames.
  int FrameBytes() const { return frameBytes_; }

 private:
  bool hasOutput_ = false;
  std::string noOutputReason_;
  int channelsAllocated_ = 0;
  int channelsReserved_ = 0;
  int frameBytes_ = 4;
};

}  // namespace talvek::platform
