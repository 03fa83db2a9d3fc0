#include "sound/mixer/mixer_channel.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "sound/mixer/sound_decoder.h"
#include "sound/mixer/sound_file.h"

namespace talvek::sound {

namespace {
// The carrier's length: a mixer buffer, so that a piece of it is seldom cut in two.
constexpr std::size_t kCarrierFrames = 1024;
}  // namespace

MixerChannel::MixerChannel(AudioDevice& device, platform::SoundRole role)
    : device_(device),
      role_(role),
      channel_(device.ReserveChannel()),
      view_(new Mix_Chunk{}),
      carrier_(new Mix_Chunk{}) {
  device_.Attach(*this);
}

MixerChannel::~MixerChannel() {
  device_.Detach(*this);
  Close();
  delete view_;
  delete carrier_;
}

void MixerChannel::Close() {
  if (!open_) return;
  Mix_HaltChannel(channel_);
  open_ = false;
  playOnResume_ = false;
  sound_.clear();
  sound_.shrink_to_fit();
  startByte_ = 0;
  playedBytes_ = 0;
  if (stream_) feeder_->Remove(*stream_);
  stream_.reset();
}

void MixerChannel::Open(const std::string& fileName) {
  Close();
  SoundFile file(fileName);
  std::size_t frames = 0;
  if (role_ == platform::SoundRole::Music) {
    stream_ = std::make_unique<SoundStream>(std::move(file), device_.Format());
    frames = stream_->Length();
    silence_.assign(kCarrierFrames * FrameBytes(), 0);
    *carrier_ = Mix_Chunk{0, silence_.data(), static_cast<Uint32>(silence_.size()), MIX_MAX_VOLUME};
    feeder_ = &device_.Feeder();
    feeder_->Add(*stream_);
  } else {
    sound_ = DecodeWhole(file, device_.Format());
    frames = sound_.size() / FrameBytes();
  }
  open_ = true;
  if (frames == 0) {
    Close();
    throw std::runtime_error("The sound file \"" + fileName + "\" holds no sound");
  }
}

void MixerChannel::RequireOpen(const char* operation) const {
  if (!open_) {
    throw std::logic_error(std::string(operation) + " on a sound channel that is not open");
  }
}

std::size_t MixerChannel::PositionBytes() const {
  return std::min<std::size_t>(startByte_ + playedBytes_.load(), sound_.size());
}

std::size_t MixerChannel::Position() const {
  if (!open_) return 0;
  if (stream_) {
    if (stream_->Finished()) return Length();
    return static_cast<std::size_t>(std::min(stream_->Taken(), stream_->Length()));
  }
  return PositionBytes() / FrameBytes();
}

std::size_t MixerChannel::Length() const {
  if (!open_) return 0;
  return stream_ ? static_cast<std::size_t>(stream_->Length()) : sound_.size() / FrameBytes();
}

bool MixerChannel::IsPlaying() const {
  return open_ && device_.HasOutput() && Mix_Playing(channel_) != 0 && !streamEnded_.load();
}

void MixerChannel::ApplyGain(float* samples, std::size_t frames) {
  const float from = gain_;
  const float to = device_.Gain(role_);
  gain_ = to;
  if (from == 1.0f && to == 1.0f) return;
  const auto channels = static_cast<std::size_t>(device_.Format().channels);
  for (std::size_t f = 0; f < frames; ++f) {
    const float gain = from + (to - from) * static_cast<float>(f + 1) / static_cast<float>(frames);
    for (std::size_t c = 0; c < channels; ++c) samples[f * channels + c] *= gain;
  }
}

void MixerChannel::Mixed(int, void* stream, int bytes, void* self) {
  auto& channel = *static_cast<MixerChannel*>(self);
  channel.playedBytes_.fetch_add(static_cast<std::size_t>(bytes));
  channel.ApplyGain(static_cast<float*>(stream),
                    static_cast<std::size_t>(bytes) / channel.FrameBytes());
}

void MixerChannel::MixedStream(int, void* stream, int bytes, void* self) {
  auto& channel = *static_cast<MixerChannel*>(self);
  SoundStream& sound = *channel.stream_;
  const std::size_t frameBytes = channel.FrameBytes();
  const std::size_t frames = static_cast<std::size_t>(bytes) / frameBytes;
  auto* piece = static_cast<unsigned char*>(stream);
  // A ring run dry leaves silence, and the position waits for the frames that were missing.
  const std::size_t taken = sound.Take(piece, frames);
  std::memset(piece + taken * frameBytes, 0, (frames - taken) * frameBytes);
  if (taken < frames && sound.Finished()) channel.streamEnded_ = true;
  if (sound.WantsFrames()) channel.feeder_->Wake();
  channel.ApplyGain(static_cast<float*>(stream), frames);
}

void MixerChannel::Play() {
  RequireOpen("Play");
  if (!device_.HasOutput()) return;
  if (device_.SoundPaused()) {
    playOnResume_ = true;
    return;
  }
  if (!IsPlaying()) StartPlayback();
}

void MixerChannel::StartPlayback() {
  if (stream_) {
    StartStream();
    return;
  }
  std::size_t from = PositionBytes();
  if (from >= sound_.size()) from = 0;
  startByte_ = from;
  playedBytes_ = 0;
  view_->allocated = 0;
  view_->abuf = sound_.data() + from;
  view_->alen = static_cast<Uint32>(sound_.size() - from);
  view_->volume = MIX_MAX_VOLUME;
  gain_ = device_.Gain(role_);
  // Counting starts before the channel does, so the audio thread cannot take an uncounted
  // byte. A channel's effects end with its playback, so none is left from an earlier one.
  Mix_RegisterEffect(channel_, Mixed, nullptr, this);
  if (Mix_PlayChannel(channel_, view_, 0) != channel_) Mix_UnregisterAllEffects(channel_);
}

void MixerChannel::StartStream() {
  // An ended stream's carrier may still go round; halting it makes sure the audio thread
  // takes nothing while the stream starts again.
  Mix_HaltChannel(channel_);
  if (stream_->Finished()) stream_->Restart();
  streamEnded_ = false;
  gain_ = device_.Gain(role_);
  Mix_RegisterEffect(channel_, MixedStream, nullptr, this);
  if (Mix_PlayChannel(channel_, carrier_, -1) != channel_) Mix_UnregisterAllEffects(channel_);
}

void MixerChannel::Stop() {
  RequireOpen("Stop");
  if (!device_.HasOutput()) return;
  playOnResume_ = false;
  // Halting waits for the audio thread, so no byte is counted after it.
  Mix_HaltChannel(channel_);
}

void MixerChannel::Rewind() {
  RequireOpen("Rewind");
  if (!device_.HasOutput()) return;
  playOnResume_ = false;
  Mix_HaltChannel(channel_);
  startByte_ = 0;
  playedBytes_ = 0;
  if (stream_) stream_->Restart();
}

// Pausing is stopping where the sound is, remembered: the position stays exact as for Stop.
void MixerChannel::Suspend() {
  if (!IsPlaying()) return;
  Mix_HaltChannel(channel_);
  playOnResume_ = true;
}

void MixerChannel::Resume() {
  if (!playOnResume_) return;
  playOnResume_ = false;
  StartPlayback();
}

}  // namespace talvek::sound
