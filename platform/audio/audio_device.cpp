#include "platform/audio/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <stdexcept>

namespace talvek::platform {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;  // about 23 ms: a cue is heard within a tick or two
constexpr int kInitialMixerChannels = 16;

bool deviceExists = false;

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

// Initialises SDL's audio and opens the mixer; on failure leaves both closed.
bool OpenMixer() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SilenceAlsaIfLoaded();
  if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kChannels, kBufferFrames) != 0) {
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
  channelsAllocated_ = Mix_AllocateChannels(kInitialMixerChannels);
  deviceExists = true;
}

AudioDevice::~AudioDevice() {
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  deviceExists = false;
}

int AudioDevice::ReserveChannel() {
  if (channelsReserved_ == channelsAllocated_) {
    channelsAllocated_ = Mix_AllocateChannels(2 * channelsAllocated_);
  }
  return channelsReserved_++;
}

}  // namespace talvek::platform
