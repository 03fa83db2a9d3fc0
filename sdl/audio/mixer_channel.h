#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/media_player.h"
#include "sdl/audio/audio_device.h"
#include "sdl/audio/sound_stream.h"

struct Mix_Chunk;

namespace talvek::sdl {

// A sound channel on SDL_mixer, on a mixer channel of its own. Open checks the file. An effect
// is decoded whole into memory in the mixer's format; a music, long, is streamed instead from
// the sound's decode-ahead ring (SoundStream). Either way the mixer channel plays a short
// silent carrier round and round while the channel is open, and the audio thread fills each
// piece of it from the sound and counts the frames it takes, so the position is exact to the
// sample frame; when the sound ends the channel counts as stopped, at the end.
//
// No start or halt steps: every playback fades in over a few milliseconds, and every halt (a
// stop, a rewind, a pause) takes the next few milliseconds of the sound, fading out, and plays
// them alongside whatever the channel starts next, so that a cue still restarts at once. The
// frames of that fade count as played: a sound stopped and played again is heard on from where
// the fade ended, every frame once. A music's stop and rewind fade it out for longer, so that
// a music started as another stops (the battle's, on the tick after the intro's click stops
// the title's) comes in under it instead of after a silence.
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
  // Every fade-in and fade-out: long enough that no step is heard, short enough that a cue
  // still sounds at once.
  static constexpr double kFadeSeconds = 0.003;
  // The fade-out of a music's stop or rewind; a pause still holds it within kFadeSeconds.
  static constexpr double kMusicStopSeconds = 0.08;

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
  // On the audio thread, for each piece of the carrier the mixer takes: fills it from the
  // sound, adds what is left of the last halt's fade and applies the role's volume, gliding to
  // a new volume over the piece so that a change does not click.
  static void Mixed(int channel, void* stream, int bytes, void* self);
  void Render(float* piece, std::size_t frames);
  // Copies up to `frames` frames of the sound from the position on and moves the position past
  // them; fewer at the end, or when a stream's ring runs dry. With voice_ held.
  std::size_t TakeSound(float* out, std::size_t frames);
  bool SoundEnded() const;
  // Gain of the playback's fade-in at its `frame`th frame.
  float FadeInGain(std::size_t frame) const;
  // With voice_ held: starts the playback from the position, or halts it with a fade-out of
  // `fadeFrames` and tells whether it was playing.
  void StartVoice();
  bool HaltVoice(std::size_t fadeFrames);
  void AddToFade(std::size_t frames);
  void ApplyGain(float* samples, std::size_t frames);
  void StartCarrier();
  void StartPlayback();
  // The device's pause and resume.
  friend class AudioDevice;
  void Suspend();
  void Resume();
  void RequireOpen(const char* operation) const;
  std::size_t FrameBytes() const { return static_cast<std::size_t>(device_.FrameBytes()); }
  std::size_t Channels() const { return static_cast<std::size_t>(device_.Format().channels); }
  void Close();

  AudioDevice& device_;
  platform::SoundRole role_;
  int channel_;
  bool open_ = false;
  std::vector<unsigned char> silence_;
  Mix_Chunk* carrier_ = nullptr;  // silence_, played round and round while open
  // An effect's sound.
  std::vector<unsigned char> sound_;      // in the mixer's format
  std::atomic<std::size_t> position_{0};  // in frames
  // A music's sound.
  std::unique_ptr<SoundStream> stream_;
  StreamFeeder* feeder_ = nullptr;  // the device's, which tops stream_ up

  // What the audio thread plays, shared with the game's thread under voice_.
  std::mutex voice_;
  std::atomic<bool> playing_{false};
  std::size_t rampFrames_;            // the length of every fade-in, and of a pause's fade-out
  std::size_t stopFrames_;            // the length of the fade-out of a stop or a rewind
  std::size_t playedSinceStart_ = 0;  // frames of the playback, counted up to rampFrames_
  std::vector<float> fade_;           // the fade-outs still to be heard, from fadeAt_ on
  std::size_t fadeAt_ = 0, fadeLeft_ = 0;
  std::vector<float> halted_;  // room for the frames a halt takes
  float gain_ = 1.0f;          // the volume applied to the last piece, on the audio thread
  bool playOnResume_ = false;
};

}  // namespace talvek::sdl
