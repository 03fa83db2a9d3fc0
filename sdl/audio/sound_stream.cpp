/*
 * Passes converted frames from a decoder to the audio thread through a ring, with no lock between
 * the two. Topping up advances decoded_ and Take advances taken_; their difference is what the
 * ring holds, and each count modulo ringFrames_ is a place in it. One feeder thread tops up the
 * registered streams that want frames, then sleeps until it is woken or times out.
 */
#include "sdl/audio/sound_stream.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <utility>

namespace talvek::sdl {

namespace {
// A ring just over half full at one look holds about half a second, so even without a wake-up a
// quarter second is left at the next.
constexpr auto kLookEvery = std::chrono::milliseconds(250);
}  // namespace

SoundStream::SoundStream(sound::SoundFile file, const MixFormat& to)
    : file_(std::move(file)),
      decoder_(file_, to),
      frameBytes_(static_cast<std::size_t>(to.FrameBytes())),
      length_(decoder_.ExpectedFrames()),
      ringFrames_(static_cast<std::size_t>(std::lround(kRingSeconds * to.rate))) {
  ring_.resize(ringFrames_ * frameBytes_);
  std::lock_guard lock(decoding_);
  TopUpLocked();
}

std::size_t SoundStream::Take(void* out, std::size_t frames) {
  const std::uint64_t taken = taken_.load(std::memory_order_relaxed);
  const std::uint64_t decoded = decoded_.load(std::memory_order_acquire);
  const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(frames, decoded - taken));
  const auto at = static_cast<std::size_t>(taken % ringFrames_);
  // The copy splits where the ring ends: with a ring of 48000 frames, 47900 taken and 480 to copy,
  // 100 come from its end and 380 from its start.
  const std::size_t first = std::min(count, ringFrames_ - at);
  auto* to = static_cast<unsigned char*>(out);
  std::memcpy(to, &ring_[at * frameBytes_], first * frameBytes_);
  std::memcpy(to + first * frameBytes_, ring_.data(), (count - first) * frameBytes_);
  // Published only after the copying, since topping up may overwrite these frames once it sees the
  // new count.
  taken_.store(taken + count, std::memory_order_release);
  return count;
}

bool SoundStream::Finished() const {
  // decodedAll_ is read first: once it is true decoded_ is final, so equal counts mean the end and
  // not a ring run dry.
  return decodedAll_.load(std::memory_order_acquire) &&
         taken_.load(std::memory_order_acquire) == decoded_.load(std::memory_order_acquire);
}

bool SoundStream::WantsFrames() const {
  const std::uint64_t inRing =
      decoded_.load(std::memory_order_acquire) - taken_.load(std::memory_order_acquire);
  return !decodedAll_.load(std::memory_order_acquire) && inRing <= ringFrames_ / 2;
}

void SoundStream::TopUp() {
  std::lock_guard lock(decoding_);
  TopUpLocked();
}

void SoundStream::TopUpLocked() {
  while (!decodedAll_.load(std::memory_order_relaxed)) {
    const std::uint64_t decoded = decoded_.load(std::memory_order_relaxed);
    const std::uint64_t free = ringFrames_ - (decoded - taken_.load(std::memory_order_acquire));
    if (free == 0) return;
    // Up to the end of the ring; the next turn of the loop goes on from its start.
    const auto at = static_cast<std::size_t>(decoded % ringFrames_);
    const std::size_t room =
        std::min<std::size_t>(static_cast<std::size_t>(free), ringFrames_ - at);
    const std::size_t got = decoder_.Decode(&ring_[at * frameBytes_], room);
    if (got == 0) {
      decodedAll_.store(true, std::memory_order_release);
      return;
    }
    decoded_.store(decoded + got, std::memory_order_release);
  }
}

void SoundStream::Restart() {
  std::lock_guard lock(decoding_);
  decoder_.Restart();
  taken_.store(0, std::memory_order_relaxed);
  decoded_.store(0, std::memory_order_relaxed);
  // Must be cleared before topping up, whose loop would otherwise end at once.
  decodedAll_.store(false, std::memory_order_relaxed);
  TopUpLocked();
}

StreamFeeder::StreamFeeder() : thread_([this] { Run(); }) {}

StreamFeeder::~StreamFeeder() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wakeUp_.notify_one();
  thread_.join();
}

void StreamFeeder::Add(SoundStream& stream) {
  std::lock_guard lock(mutex_);
  streams_.push_back(&stream);
}

void StreamFeeder::Remove(SoundStream& stream) {
  std::lock_guard lock(mutex_);
  streams_.erase(std::remove(streams_.begin(), streams_.end(), &stream), streams_.end());
}

void StreamFeeder::Wake() {
  // Takes no lock, because the mutex is held through whole top-ups. The flag keeps a wake-up that
  // comes during a pass, so the wait after it returns at once.
  woken_.store(true, std::memory_order_release);
  wakeUp_.notify_one();
}

void StreamFeeder::Run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    // Topping up holds the list, so a stream cannot be removed while it is being decoded.
    for (SoundStream* stream : streams_)
      if (stream->WantsFrames()) stream->TopUp();
    wakeUp_.wait_for(lock, kLookEvery, [this] {
      return stopping_ || woken_.exchange(false, std::memory_order_acq_rel);
    });
  }
}

}  // namespace talvek::sdl
