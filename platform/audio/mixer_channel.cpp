/*
 * Plays one decoded sound on one reserved mixer channel and tracks its position in bytes. Open
 * decodes the whole file into memory; StartPlayback points a chunk at the part still to play, and
 * Mixed, which SDL_mixer calls while it mixes, counts the bytes taken and applies the gain. The
 * position is the start byte plus that count. Play, Stop and Rewind throw unless Open has
 * succeeded.
 */
#include "platform/audio/mixer_channel.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <stdexcept>

#include "platform/audio/sound_decoder.h"
#include "platform/audio/sound_file.h"

namespace talvek::platform {

MixerChannel::MixerChannel(AudioDevice& device, SoundRole role)
    : device_(device), role_(role), channel_(device.ReserveChannel()), view_(new Mix_Chunk{}) {
  device_.Attach(*this);
}

MixerChannel::~MixerChannel() {
  device_.Detach(*this);
  // The halt in Close must come before the delete, because a playing channel still reads the
  // chunk.
  Close();
  delete view_;
}

void MixerChannel::Close() {
  if (!open_) return;
  // The mixer reads straight out of sound_, so the channel is halted before the samples are freed.
  Mix_HaltChannel(channel_);
  open_ = false;
  playOnResume_ = false;
  sound_.clear();
  sound_.shrink_to_fit();
  startByte_ = 0;
  playedBytes_ = 0;
}

void MixerChannel::Open(const std::string& fileName) {
  Close();
  const SoundFile file(fileName);
  sound_ = DecodeWhole(file, device_.Format());
  if (sound_.size() < static_cast<std::size_t>(device_.FrameBytes())) {
    throw std::runtime_error("The sound file \"" + fileName + "\" holds no sound");
  }
  // Set last, so a file that fails to decode or holds less than one frame leaves the channel
  // closed.
  open_ = true;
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
  return open_ ? PositionBytes() / static_cast<std::size_t>(device_.FrameBytes()) : 0;
}

std::size_t MixerChannel::Length() const {
  return open_ ? sound_.size() / static_cast<std::size_t>(device_.FrameBytes()) : 0;
}

bool MixerChannel::IsPlaying() const {
  return open_ && device_.HasOutput() && Mix_Playing(channel_) != 0;
}

void MixerChannel::Mixed(int, void* stream, int bytes, void* self) {
  auto& channel = *static_cast<MixerChannel*>(self);
  channel.playedBytes_.fetch_add(static_cast<std::size_t>(bytes));
  const float from = channel.gain_;
  const float to = channel.device_.Gain(channel.role_);
  channel.gain_ = to;
  if (from == 1.0f && to == 1.0f) return;
  auto* samples = static_cast<float*>(stream);
  const std::size_t channels = static_cast<std::size_t>(channel.device_.Format().channels);
  const std::size_t frames = static_cast<std::size_t>(bytes) / sizeof(float) / channels;
  for (std::size_t f = 0; f < frames; ++f) {
    // The gain slides from the last call's value and reaches the new one on the final frame: 1.0
    // to 0.5 over 4 frames gives 0.875, 0.75, 0.625, 0.5.
    const float gain = from + (to - from) * static_cast<float>(f + 1) / static_cast<float>(frames);
    for (std::size_t c = 0; c < channels; ++c) samples[f * channels + c] *= gain;
  }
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
  std::size_t from = PositionBytes();
  // A sound that has run to its end starts over; one halted partway goes on: start byte 4000 with
  // 1000 played gives 5000.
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

void MixerChannel::Stop() {
  RequireOpen("Stop");
  if (!device_.HasOutput()) return;
  // Also cancels a Play asked for during a pause, so Resume will not start it.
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
}

// Pausing is stopping where the sound is, remembered: the position stays exact as for Stop.
void MixerChannel::Suspend() {
  if (!IsPlaying()) return;
  Mix_HaltChannel(channel_);
  // The position needs no saving: the start byte and the count stay as the halt left them, and
  // StartPlayback adds them up.
  playOnResume_ = true;
}

void MixerChannel::Resume() {
  if (!playOnResume_) return;
  playOnResume_ = false;
  StartPlayback();
}

}  // namespace talvek::platform
