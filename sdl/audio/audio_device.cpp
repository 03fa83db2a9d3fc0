#include "sdl/audio/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>
#if !defined(_WIN32)
#include <dlfcn.h>
#endif

#include <algorithm>
#include <stdexcept>

#include "sdl/audio/mixer_channel.h"

namespace talvek::sdl {

namespace {

// Stereo at the files' rate; SDL converts for a device that wants otherwise.
const MixFormat kMixFormat = MixFormat::Float32(2, 44100);
constexpr int kBufferFrames = 1024;  // about 23 ms: a cue is heard within a tick or two
constexpr int kInitialMixerChannels = 16;

bool deviceExists = false;

#if !defined(_WIN32)
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA's library reports its own internals on standard error when a device cannot be opened,
// where our one line says what matters. SDL loads that library at run time, during its audio
// set-up, when it picks ALSA; the handler must go to that loaded instance, which our reference
// then keeps loaded for the whole run. Nothing links against ALSA: without it there is nothing
// to silence.
void SilenceAlsaIfLoaded() {
  static void* alsa = nullptr;
  if (alsa != nullptr) return;
  alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
  if (alsa == nullptr) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
    set(IgnoreAlsaError);
}
#endif

// Initialises SDL's audio and opens the mixer; on failure leaves both closed.
bool OpenMixer() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
#if !defined(_WIN32)  // no ALSA on Windows
  SilenceAlsaIfLoaded();
#endif
  // Mixing in floats leaves room above full scale: SDL sums float channels without clamping,
  // so eleven loud sounds at once add up whole and the limiter brings the sum back under full
  // scale, where integer mixing would clip each sample on its own.
  if (Mix_OpenAudio(kMixFormat.rate, kMixFormat.sdlFormat, kMixFormat.channels, kBufferFrames) !=
      0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

}  // namespace

AudioDevice::AudioDevice() {
  if (deviceExists) throw std::logic_error("only one AudioDevice may exist at a time");
  hasOutput_ = OpenMixer();
  if (!hasOutput_) {
    noOutputReason_ = SDL_GetError();
    // The dummy driver plays into nothing; forcing it overrides SDL_AUDIODRIVER for this one
    // initialisation only.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool decodingOnly = OpenMixer();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!decodingOnly) {
      throw std::runtime_error(std::string("cannot set up audio: ") + SDL_GetError());
    }
  }
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  format_ = MixFormat{format, channels, frequency};
  if (format != kMixFormat.sdlFormat) {
    Close();
    throw std::runtime_error("cannot set up audio: the mixer does not mix in floats");
  }
  limiter_ = std::make_unique<sound::Limiter>(channels, frequency);
  Mix_SetPostMix(LimitMix, this);
  channelsAllocated_ = Mix_AllocateChannels(kInitialMixerChannels);
  deviceExists = true;
}

void AudioDevice::LimitMix(void* self, Uint8* stream, int bytes) {
  auto& device = *static_cast<AudioDevice*>(self);
  device.limiter_->Process(reinterpret_cast<float*>(stream),
                           static_cast<std::size_t>(bytes / device.FrameBytes()));
}

void AudioDevice::Close() {
  Mix_SetPostMix(nullptr, nullptr);
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::SetVolume(platform::SoundRole role, int percent) {
  const float level = static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f;
  gains_[Index(role)].store(level * level);
}

void AudioDevice::Pause(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  for (MixerChannel* channel : channels_) {
    if (paused)
      channel->Suspend();
    else
      channel->Resume();
  }
}

StreamFeeder& AudioDevice::Feeder() {
  if (!feeder_) feeder_ = std::make_unique<StreamFeeder>();
  return *feeder_;
}

void AudioDevice::Attach(MixerChannel& channel) {
  channels_.push_back(&channel);
}

void AudioDevice::Detach(MixerChannel& channel) {
  channels_.erase(std::remove(channels_.begin(), channels_.end(), &channel), channels_.end());
}

AudioDevice::~AudioDevice() {
  Close();
  deviceExists = false;
}

int AudioDevice::ReserveChannel() {
  if (channelsReserved_ == channelsAllocated_) {
    channelsAllocated_ = Mix_AllocateChannels(2 * channelsAllocated_);
  }
  return channelsReserved_++;
}

}  // namespace talvek::sdl
