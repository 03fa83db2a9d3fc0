#pragma once

namespace talvek::platform {

// What a sound channel carries, for the volume of each: the title and battle music, or effects.
enum class SoundRole { Music, Effect };

// A sound channel: one sound file, a position within it and a playing or stopped state.
// Failures of the audio system in these operations are ignored: the game goes on without
// that sound.
class MediaPlayer {
 public:
  virtual ~MediaPlayer() = default;
  // Starts playing from the current position and returns at once; at the end of the file it
  // rewinds first; a channel that is already playing continues.
  virtual void Play() = 0;
  // Stops; the position stays where playback stopped.
  virtual void Stop() = 0;
  // Sets the position to the start of the file.
  virtual void Rewind() = 0;
};

// A channel that plays nothing, for a host without sound.
class SilentPlayer final : public MediaPlayer {
 public:
  void Play() override {}
  void Stop() override {}
  void Rewind() override {}
};

}  // namespace talvek::platform
