#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/media_player.h"
#include "sound/mixer/audio_device.h"
#include "sound/mixer/sound_stream.h"

struct Mix_Chunk;

namespace talvek::sound {

// A sound channel on SDL_mixer, on a mixer channel of its own. Open checks the file. An effect
// is decoded whole into memory in the mixer's format, and playback runs a view of it from the
// current position; the audio thread counts the bytes it takes, so the position is exact to
// the sample frame. A music, long, is streamed instead: the mixer channel plays a short silent
// carrier round and round, and the audio thread fills each piece of it from the sound's
// decode-ahead ring (SoundStream) and counts the frames; when the sound ends the channel
// counts as stopped, at the end.
//
// Rewind also stops a channel that is playing, as seeking a playing device does; Rewind then
// Play restarts the sound. Without audio output Play, Stop and Rewind do nothing, and the
// position stays at the start. The channel plays at the volume of its role.
//
// While the device's sound is paused nothing plays: a channel that was playing holds its
// position and plays on from it when the sound resumes; Play marks a channel to start then,
// from where it stands (from the start, if at the end); Stop and Rewind take that mark away,
// so nothing stopped starts again on resuming.
class MixerChannel final : public platform::MediaPlayer {
 public:
  explicit MixerChannel(AudioDevice& device,
                        platform::SoundRole role = platform::SoundRole::Effect);
  ~MixerChannel() override;
  MixerChannel(const MixerChannel&) = delete;
  MixerChannel& operator=(const MixerChannel&) = delete;

  // Opens fileName (WAVE or AIFF, relative to the working directory) and decodes it, with or
  // without audio output. A file that is not what its name says, or not whole, or not sound the
  // mixer can play, throws std::runtime_error whose message names the file and the reason (see
  // SoundFile). Opening again replaces the sound.
  void Open(const std::string& fileName);

  // These throw std::logic_error on a channel that was never opened: the game opens every
  // channel at start-up, so that is a programming error.
  void Play() override;
  void Stop() override;
  void Rewind() override;

  bool IsOpen() const { return open_; }
  // Whether the sound is heard: false while the device's sound is paused.
  bool IsPlaying() const;
  // Position and length in sample frames of the decoded sound, as the mixer plays it.
  std::size_t Position() const;
  std::size_t Length() const;

 private:
  // On the audio thread, for each piece of the sound the mixer takes: counts it and applies
  // the role's volume, gliding to a new volume over the piece so that a change does not click.
  static void Mixed(int channel, void* stream, int bytes, void* self);
  // The same for a stream, whose frames it puts into the piece first.
  static void MixedStream(int channel, void* stream, int bytes, void* self);
  void ApplyGain(float* samples, std::size_t frames);
  void StartPlayback();
  void StartStream();
  // The device's pause and resume.
  friend class AudioDevice;
  void Suspend();
  void Resume();
  void RequireOpen(const char* operation) const;
  std::size_t PositionBytes() const;
  std::size_t FrameBytes() const { return static_cast<std::size_t>(device_.FrameBytes()); }
  void Close();

  AudioDevice& device_;
  platform::SoundRole role_;
  int channel_;
  bool open_ = false;
  // An effect's sound.
  std::vector<unsigned char> sound_;  // in the mixer's format
  Mix_Chunk* view_ = nullptr;  // the part from startByte_ to the end, sharing sound_'s samples
  std::size_t startByte_ = 0;  // where the current or the last playback started
  std::atomic<std::size_t> playedBytes_{0};  // since then, counted on the audio thread
  // A music's sound.
  std::unique_ptr<SoundStream> stream_;
  StreamFeeder* feeder_ = nullptr;  // the device's, which tops stream_ up
  std::vector<unsigned char> silence_;
  Mix_Chunk* carrier_ = nullptr;          // silence_, played round and round
  std::atomic<bool> streamEnded_{false};  // the stream ran out while the carrier played
  float gain_ = 1.0f;  // the volume applied to the last piece, on the audio thread
  bool playOnResume_ = false;
};

}  // namespace talvek::sound
