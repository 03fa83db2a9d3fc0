#include "platform/audio/mixer_channel.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace talvek::platform {

namespace {

[[noreturn]] void FailOpen(const std::string& fileName, const std::string& reason) {
  throw std::runtime_error("Cannot open sound file \"" + fileName + "\": " + reason);
}

}  // namespace

MixerChannel::MixerChannel(AudioDevice& device)
    : device_(device), channel_(device.ReserveChannel()), view_(new Mix_Chunk{}) {}

MixerChannel::~MixerChannel() {
  Close();
  delete view_;
}

void MixerChannel::Close() {
  if (sound_ == nullptr) return;
  Mix_HaltChannel(channel_);
  Mix_FreeChunk(sound_);
  sound_ = nullptr;
  startByte_ = 0;
  playedBytes_ = 0;
}

void MixerChannel::Open(const std::string& fileName) {
  Close();
  std::error_code error;
  const auto size = std::filesystem::file_size(fileName, error);
  if (error) FailOpen(fileName, error.message());
  if (size == 0) FailOpen(fileName, "the file is empty");
  SDL_RWops* file = SDL_RWFromFile(fileName.c_str(), "rb");
  if (file == nullptr) FailOpen(fileName, SDL_GetError());
  Mix_Chunk* sound = Mix_LoadWAV_RW(file, 1);
  if (sound == nullptr) FailOpen(fileName, std::string("cannot be decoded: ") + Mix_GetError());
  if (sound->alen < static_cast<Uint32>(device_.FrameBytes())) {
    Mix_FreeChunk(sound);
    FailOpen(fileName, "the file holds no sound");
  }
  sound_ = sound;
}

void MixerChannel::RequireOpen(const char* operation) const {
  if (sound_ == nullptr) {
    throw std::logic_error(std::string(operation) + " on a sound channel that is not open");
  }
}

std::size_t MixerChannel::PositionBytes() const {
  return std::min<std::size_t>(startByte_ + playedBytes_.load(), sound_->alen);
}

std::size_t MixerChannel::Position() const {
  return sound_ == nullptr ? 0 : PositionBytes() / static_cast<std::size_t>(device_.FrameBytes());
}

std::size_t MixerChannel::Length() const {
  return sound_ == nullptr ? 0 : sound_->alen / static_cast<std::size_t>(device_.FrameBytes());
}

bool MixerChannel::IsPlaying() const {
  return sound_ != nullptr && device_.HasOutput() && Mix_Playing(channel_) != 0;
}

void MixerChannel::CountPlayed(int, void*, int bytes, void* self) {
  static_cast<MixerChannel*>(self)->playedBytes_.fetch_add(static_cast<std::size_t>(bytes));
}

void MixerChannel::Play() {
  RequireOpen("Play");
  if (!device_.HasOutput() || IsPlaying()) return;
  std::size_t from = PositionBytes();
  if (from >= sound_->alen) from = 0;
  startByte_ = from;
  playedBytes_ = 0;
  view_->allocated = 0;
  view_->abuf = sound_->abuf + from;
  view_->alen = sound_->alen - static_cast<Uint32>(from);
  view_->volume = MIX_MAX_VOLUME;
  // Counting starts before the channel does, so the audio thread cannot take an uncounted
  // byte. A channel's effects end with its playback, so none is left from an earlier one.
  Mix_RegisterEffect(channel_, CountPlayed, nullptr, this);
  if (Mix_PlayChannel(channel_, view_, 0) != channel_) Mix_UnregisterAllEffects(channel_);
}

void MixerChannel::Stop() {
  RequireOpen("Stop");
  if (!device_.HasOutput()) return;
  // Halting waits for the audio thread, so no byte is counted after it.
  Mix_HaltChannel(channel_);
}

void MixerChannel::Rewind() {
  RequireOpen("Rewind");
  if (!device_.HasOutput()) return;
  Mix_HaltChannel(channel_);
  startByte_ = 0;
  playedBytes_ = 0;
}

}  // namespace talvek::platform
