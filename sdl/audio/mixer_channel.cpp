/*
 * Plays one sound on a mixer channel by looping a silent carrier and writing the real samples over
 * it on the audio thread. Play, Stop and Rewind leave the mixer itself alone: they change the
 * voice under voice_, and Render acts on it at its next piece. A halt copies the coming frames,
 * faded, into a buffer that Render mixes in separately, so an old playback can die away under a
 * new one. Open must succeed before any of the three is called, and without an output device no
 * carrier runs.
 */
#include "sdl/audio/mixer_channel.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "sdl/audio/sound_decoder.h"
#include "sound/sound_file.h"

namespace talvek::sdl {

namespace {
// The carrier's length: a mixer buffer, so that a piece of it is seldom cut in two.
constexpr std::size_t kCarrierFrames = 1024;

// At least one frame.
std::size_t FramesOf(double seconds, const AudioDevice& device) {
  // At 44100 Hz the 3 ms ramp gives 132 frames (132.3 rounded) and the 80 ms music stop 3528.
  return std::max<std::size_t>(
      1, static_cast<std::size_t>(std::lround(seconds * device.Format().rate)));
}
}  // namespace

// The members are initialised in the order of their declaration, which matters here: stopFrames_
// may read rampFrames_, and both buffers are sized from stopFrames_. That is the longest fade a
// halt asks for, so a pause's shorter one fits too.
MixerChannel::MixerChannel(AudioDevice& device, platform::SoundRole role)
    : device_(device),
      role_(role),
      channel_(device.ReserveChannel()),
      carrier_(new Mix_Chunk{}),
      rampFrames_(FramesOf(kFadeSeconds, device)),
      stopFrames_(role == platform::SoundRole::Music ? FramesOf(kMusicStopSeconds, device)
                                                     : rampFrames_),
      fade_(stopFrames_ * Channels(), 0.0f),
      halted_(stopFrames_ * Channels(), 0.0f) {
  device_.Attach(*this);
}

MixerChannel::~MixerChannel() {
  // Detaching first keeps a pause of the device from reaching a channel that is being torn down.
  // The carrier goes last, once Close has halted the mixer channel that plays it.
  device_.Detach(*this);
  Close();
  delete carrier_;
}

void MixerChannel::Close() {
  if (!open_) return;
  // Halting waits for the audio thread, which then no longer touches the channel.
  Mix_HaltChannel(channel_);
  open_ = false;
  playOnResume_ = false;
  playing_ = false;
  fadeLeft_ = 0;
  sound_.clear();
  sound_.shrink_to_fit();
  position_ = 0;
  // The feeder must let go of the stream before it is destroyed, since it tops it up from its own
  // thread.
  if (stream_) feeder_->Remove(*stream_);
  stream_.reset();
}

void MixerChannel::Open(const std::string& fileName) {
  // The old sound goes first, so a file that fails to load leaves the channel closed, not playing
  // what it had.
  Close();
  sound::SoundFile file(fileName);
  std::size_t frames = 0;
  if (role_ == platform::SoundRole::Music) {
    stream_ = std::make_unique<SoundStream>(std::move(file), device_.Format());
    frames = stream_->Length();
    feeder_ = &device_.Feeder();
    feeder_->Add(*stream_);
  } else {
    sound_ = DecodeWhole(file, device_.Format());
    frames = sound_.size() / FrameBytes();
  }
  // Set before the check for an empty sound, because Close returns at once on a channel that is
  // not open and would leave the stream with the feeder.
  open_ = true;
  if (frames == 0) {
    Close();
    throw std::runtime_error("the sound file \"" + fileName + "\" holds no sound");
  }
  if (device_.HasOutput()) StartCarrier();
}

void MixerChannel::StartCarrier() {
  silence_.assign(kCarrierFrames * FrameBytes(), 0);
  *carrier_ = Mix_Chunk{0, silence_.data(), static_cast<Uint32>(silence_.size()), MIX_MAX_VOLUME};
  // Starting at the role's present volume spares the first piece a glide from an older one.
  gain_ = device_.Gain(role_);
  // Registered before the carrier starts, so that its first piece already passes through Render.
  // SDL_mixer drops a channel's effects when it halts, hence the new registration at each opening;
  // if the carrier does not start, the effect is taken off by hand.
  Mix_RegisterEffect(channel_, Mixed, nullptr, this);
  if (Mix_PlayChannel(channel_, carrier_, -1) != channel_) Mix_UnregisterAllEffects(channel_);
}

void MixerChannel::RequireOpen(const char* operation) const {
  if (!open_) {
    throw std::logic_error(std::string(operation) + " on a sound channel that is not open");
  }
}

std::size_t MixerChannel::Position() const {
  if (!open_) return 0;
  if (stream_) {
    if (stream_->Finished()) return Length();
    return static_cast<std::size_t>(std::min(stream_->Taken(), stream_->Length()));
  }
  return position_.load();
}

std::size_t MixerChannel::Length() const {
  if (!open_) return 0;
  return stream_ ? static_cast<std::size_t>(stream_->Length()) : sound_.size() / FrameBytes();
}

bool MixerChannel::IsPlaying() const {
  return open_ && device_.HasOutput() && playing_.load();
}

// Moves linearly from the last piece's gain to the present one and lands on it exactly at the last
// frame: from 1 to 0.25 over four frames the gains are 0.8125, 0.625, 0.4375 and 0.25.
void MixerChannel::ApplyGain(float* samples, std::size_t frames) {
  const float from = gain_;
  const float to = device_.Gain(role_);
  gain_ = to;
  if (from == 1.0f && to == 1.0f) return;
  const std::size_t channels = Channels();
  for (std::size_t f = 0; f < frames; ++f) {
    const float gain = from + (to - from) * static_cast<float>(f + 1) / static_cast<float>(frames);
    for (std::size_t c = 0; c < channels; ++c) samples[f * channels + c] *= gain;
  }
}

std::size_t MixerChannel::TakeSound(float* out, std::size_t frames) {
  if (stream_) {
    // A ring run dry leaves silence, and the position waits for the frames that were missing.
    const std::size_t taken = stream_->Take(out, frames);
    if (stream_->WantsFrames()) feeder_->Wake();
    return taken;
  }
  const std::size_t from = position_.load();
  // Never reads past the end: with 100 frames left, a request for 1024 copies 100 and the caller
  // sees the shortfall.
  const std::size_t taken = std::min(frames, Length() - from);
  std::memcpy(out, sound_.data() + from * FrameBytes(), taken * FrameBytes());
  position_ = from + taken;
  return taken;
}

bool MixerChannel::SoundEnded() const {
  return stream_ ? stream_->Finished() : position_.load() >= Length();
}

// Both fades are linear and never quite reach silence, so a fade-in laid over the fade-out of
// the same sound at the same place adds up to the sound itself.
float MixerChannel::FadeInGain(std::size_t frame) const {
  if (frame >= rampFrames_) return 1.0f;
  return static_cast<float>(frame + 1) / static_cast<float>(rampFrames_ + 1);
}

void MixerChannel::Render(float* piece, std::size_t frames) {
  const std::size_t channels = Channels();
  // Whatever the sound does not fill must be silence, as the fade is added on top of it.
  std::fill(piece, piece + frames * channels, 0.0f);
  // Held for the whole piece, so a start or halt from the game's thread falls between two pieces
  // and not inside one.
  const std::lock_guard<std::mutex> lock(voice_);
  if (playing_) {
    const std::size_t taken = TakeSound(piece, frames);
    for (std::size_t f = 0; f < taken && playedSinceStart_ < rampFrames_; ++f) {
      const float gain = FadeInGain(playedSinceStart_++);
      for (std::size_t c = 0; c < channels; ++c) piece[f * channels + c] *= gain;
    }
    // A short take alone does not end the playback, since a stream's ring may just have run dry. A
    // sound that ends exactly with a piece stops at the next one, which takes nothing.
    if (taken < frames && SoundEnded()) playing_ = false;
  }
  const std::size_t fading = std::min(frames, fadeLeft_);
  const float* fade = &fade_[fadeAt_ * channels];
  for (std::size_t i = 0; i < fading * channels; ++i) piece[i] += fade[i];
  fadeAt_ += fading;
  fadeLeft_ -= fading;
  // Applied last, so that the playback and the fading remains of earlier ones follow the volume
  // together.
  ApplyGain(piece, frames);
}

void MixerChannel::Mixed(int, void* stream, int bytes, void* self) {
  auto& channel = *static_cast<MixerChannel*>(self);
  channel.Render(static_cast<float*>(stream),
                 static_cast<std::size_t>(bytes) / channel.FrameBytes());
}

void MixerChannel::StartVoice() {
  playing_ = true;
  playedSinceStart_ = 0;
}

// Takes the frames of the fade out of the sound at once, on the caller's thread, which moves the
// position past them. They are heard later, as Render works through fade_.
bool MixerChannel::HaltVoice(std::size_t fadeFrames) {
  if (!playing_) return false;
  playing_ = false;
  // A playback that has not sounded yet needs no fade: it is simply not heard.
  if (playedSinceStart_ == 0) return true;
  const std::size_t taken = TakeSound(halted_.data(), fadeFrames);
  const std::size_t channels = Channels();
  for (std::size_t f = 0; f < taken; ++f) {
    // For 132 frames this falls from 132/133 to 1/133 while a fade-in rises from 1/133 to 132/133,
    // so at each frame the two add up to 1.
    const float out = static_cast<float>(fadeFrames - f) / static_cast<float>(fadeFrames + 1);
    // A playback halted during its own fade-in goes on rising under the fall, so the level does
    // not jump at the halt.
    const float gain = FadeInGain(playedSinceStart_ + f) * out;
    for (std::size_t c = 0; c < channels; ++c) halted_[f * channels + c] *= gain;
  }
  AddToFade(taken);
  return true;
}

// Several halts within one fade, as several cues in one tick, sound together.
void MixerChannel::AddToFade(std::size_t frames) {
  const std::size_t channels = Channels();
  // Moves the unheard rest to the front, so that the new fade can start at index 0 and still fit
  // the buffer.
  if (fadeAt_ > 0)
    std::copy(fade_.begin() + static_cast<std::ptrdiff_t>(fadeAt_ * channels),
              fade_.begin() + static_cast<std::ptrdiff_t>((fadeAt_ + fadeLeft_) * channels),
              fade_.begin());
  fadeAt_ = 0;
  // Beyond the older rest the buffer holds stale samples, so the new ones are added to zero there.
  // With 50 frames left and 132 new, the first 50 are sums, the other 82 are new alone, and 132
  // remain.
  for (std::size_t i = 0; i < frames * channels; ++i)
    fade_[i] = (i < fadeLeft_ * channels ? fade_[i] : 0.0f) + halted_[i];
  fadeLeft_ = std::max(fadeLeft_, frames);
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
  // Nothing takes from a stream that is not playing, so it can start again meanwhile.
  if (stream_ && stream_->Finished()) stream_->Restart();
  const std::lock_guard<std::mutex> lock(voice_);
  // An effect that has reached its end starts over; one stopped midway goes on from its position.
  if (!stream_ && position_.load() >= Length()) position_ = 0;
  StartVoice();
}

void MixerChannel::Stop() {
  RequireOpen("Stop");
  if (!device_.HasOutput()) return;
  playOnResume_ = false;
  const std::lock_guard<std::mutex> lock(voice_);
  HaltVoice(stopFrames_);
}

void MixerChannel::Rewind() {
  RequireOpen("Rewind");
  if (!device_.HasOutput()) return;
  playOnResume_ = false;
  {
    const std::lock_guard<std::mutex> lock(voice_);
    HaltVoice(stopFrames_);
    // After the halt, whose fade has just moved the position forward.
    position_ = 0;
  }
  // The fade was already copied out of the stream and nothing takes from it now, so restarting
  // cannot disturb what is still heard.
  if (stream_) stream_->Restart();
}

// Pausing is stopping where the sound is, remembered: the position stays exact as for Stop.
void MixerChannel::Suspend() {
  if (!IsPlaying()) return;
  const std::lock_guard<std::mutex> lock(voice_);
  // The sound may have ended between the check above and the lock; HaltVoice then returns false
  // and the channel is not started again on resuming.
  playOnResume_ = HaltVoice(rampFrames_);
}

void MixerChannel::Resume() {
  if (!playOnResume_) return;
  playOnResume_ = false;
  StartPlayback();
}

}  // namespace talvek::sdl
