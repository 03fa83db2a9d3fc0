#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "sdl/audio/sound_decoder.h"
#include "sound/sound_file.h"

namespace talvek::sdl {

// A sound decoded ahead of its playback into a ring that holds about a second, so that only
// the ring lives in memory however long the sound is. The audio thread takes frames from the
// ring; the feeder's thread decodes the next ones into it while it is at most half full.
//
// Frames are counted from the start, so the count taken is the position, exact to the frame;
// what has been decoded but not taken stays in the ring when playback halts, and is the first
// to play when it goes on.
class SoundStream {
 public:
  static constexpr double kRingSeconds = 1.0;

  // Fills the ring before it returns. Throws std::runtime_error naming the file if it cannot
  // be converted.
  SoundStream(sound::SoundFile file, const MixFormat& to);
  SoundStream(const SoundStream&) = delete;
  SoundStream& operator=(const SoundStream&) = delete;

  // Audio thread: copies up to `frames` frames into `out` and returns how many there were;
  // fewer when the ring runs dry or the sound ends. Never blocks or allocates.
  std::size_t Take(void* out, std::size_t frames);
  // Whether every frame of the sound has been taken.
  bool Finished() const;
  std::uint64_t Taken() const { return taken_.load(std::memory_order_acquire); }
  std::uint64_t Length() const { return length_; }

  // Whether the ring is at most half full and the sound goes on.
  bool WantsFrames() const;
  // Decodes into the ring until it is full or the sound ends.
  void TopUp();
  // Back to the start, with the ring filled again, when it returns. Only while nothing takes.
  void Restart();

 private:
  void TopUpLocked();

  sound::SoundFile file_;
  SoundDecoder decoder_;  // reads file_
  std::size_t frameBytes_;
  std::uint64_t length_;
  std::vector<unsigned char> ring_;
  std::size_t ringFrames_;
  std::atomic<std::uint64_t> decoded_{0};  // frames put into the ring since the start
  std::atomic<std::uint64_t> taken_{0};
  std::atomic<bool> decodedAll_{false};
  std::mutex decoding_;  // one decoder at a time: the feeder's thread or a Restart
};

// The thread that keeps the streams' rings topped up. The audio thread wakes it when a ring
// falls to half; it also looks on its own every quarter second, should a wake-up be missed.
class StreamFeeder {
 public:
  StreamFeeder();
  ~StreamFeeder();
  StreamFeeder(const StreamFeeder&) = delete;
  StreamFeeder& operator=(const StreamFeeder&) = delete;

  void Add(SoundStream& stream);
  // After it returns the feeder no longer touches the stream.
  void Remove(SoundStream& stream);
  // From any thread, the audio thread included.
  void Wake();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wakeUp_;
  std::atomic<bool> woken_{false};
  bool stopping_ = false;
  std::vector<SoundStream*> streams_;
  std::thread thread_;
};

}  // namespace talvek::sdl
