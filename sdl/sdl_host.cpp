#define SDL_MAIN_HANDLED
#include "sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include "platform/clock.h"
#include "platform/os/paths.h"
#include "platform/os/process.h"
#include "sdl/audio/audio_device.h"
#include "sdl/audio/mixer_channel.h"

namespace talvek::sdl {

namespace {

constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;
// The loop never sleeps longer than this, so that a quit request is seen promptly and the idle
// hook runs at least this often.
constexpr int kMaxWaitMs = 100;
// SDL waits for events in whole milliseconds and may wake up to one late, so it waits only
// until this long before a timer is due; a sleep on the monotonic clock does the rest.
constexpr std::int64_t kPreciseSpanNs = 2'000'000;

// As early as the process gets to run code of its own: start-up is measured from here.
const std::int64_t kProcessStartNs = platform::MonotonicNanos();

std::int64_t Micros(std::int64_t nanos) {
  return nanos / 1000;
}

#if defined(_WIN32)
// Windows has one display, and SDL its driver: the choice is SDL's.
std::string NoDisplayReason() {
  return SDL_GetError();
}
#else
bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// The display drivers that put a window in front of the player: an X server, or a Wayland
// compositor where the environment names one (libwayland itself complains on standard error
// when it has nowhere to look). SDL would otherwise fall back to drivers that show nothing
// and let the game run unseen. A driver named in SDL_VIDEODRIVER is the user's own choice
// and is used as named, the off-screen one included.
std::string DisplayDrivers() {
  const bool wayland =
      IsSet("WAYLAND_DISPLAY") || IsSet("WAYLAND_SOCKET") || IsSet("XDG_RUNTIME_DIR");
  return wayland ? "x11,wayland" : "x11";
}

std::string NoDisplayReason() {
  if (IsSet("SDL_VIDEODRIVER")) return SDL_GetError();
  std::string reason = "no X server or Wayland compositor answers (DISPLAY ";
  reason += IsSet("DISPLAY") ? "is \"" + std::string(std::getenv("DISPLAY")) + "\"" : "is not set";
  reason += IsSet("WAYLAND_DISPLAY")
                ? ", WAYLAND_DISPLAY is \"" + std::string(std::getenv("WAYLAND_DISPLAY")) + "\")"
                : ", WAYLAND_DISPLAY is not set)";
  return reason;
}
#endif

}  // namespace

SdlHost::SdlSession::SdlSession() {
  SDL_SetMainReady();
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // SDL's own handlers would only queue a quit event, which nothing reads while a message box
  // is up: the requests to end are the operating system layer's.
  os::CatchEndRequests();
#if !defined(_WIN32)
  if (!IsSet("SDL_VIDEODRIVER"))
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, DisplayDrivers().c_str(), SDL_HINT_OVERRIDE);
#endif
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0)
    throw std::runtime_error("cannot open a display: " + NoDisplayReason());
}

SdlHost::SdlSession::~SdlSession() {
  SDL_Quit();
}

SdlHost::SdlHost(SdlHostOptions options)
    : options_(std::move(options)),
      video_(!options_.windowed, options_.stats || options_.verbose),
      startNs_(platform::MonotonicNanos()) {}

SdlHost::~SdlHost() {
  audio_.reset();
}

void SdlHost::ShowStartupError(const std::string& message) {
  std::fprintf(stderr, "talvek: %s\n", message.c_str());
  os::ChildrenEndWithUs();
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Talvek", message.c_str(), nullptr);
}

std::int64_t SdlHost::NowMs() const {
  return (platform::MonotonicNanos() - startNs_) / 1'000'000;
}

std::int32_t SdlHost::TimeOfDayMs() {
  const auto sinceEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  return static_cast<std::int32_t>(sinceEpoch.count() % kDayMs);
}

void SdlHost::UseSettings(const platform::Settings& settings) {
  input_.Bind(settings.bindings);
  settingsWindowMode_ = settings.windowMode;
  if (!options_.windowed)
    video_.SetFullScreen(settings.windowMode == platform::WindowMode::Fullscreen);
}

platform::WindowMode SdlHost::CurrentWindowMode() const {
  if (!windowModeSwitched_) return settingsWindowMode_;
  return video_.FullScreen() ? platform::WindowMode::Fullscreen : platform::WindowMode::Windowed;
}

bool SdlHost::KeyDown(platform::Key key) {
  return input_.KeyDown(key);
}

render::Point SdlHost::CursorPos() {
  return input_.CursorPos(video_);
}

InputContext SdlHost::Context() const {
  InputContext c;
  c.titleWindow = video_.TitleWindowId();
  SDL_Window* focus = SDL_GetKeyboardFocus();
  c.focusWindow = focus ? SDL_GetWindowID(focus) : 0;
  c.titleForm = dialog_ ? dispatcher_->IndexOf(*dialog_) : -1;
  c.topScreen = screens_.Top() ? dispatcher_->IndexOf(*screens_.Top()) : -1;
  c.topPauses = screens_.Top() && screens_.Top()->Pausable();
  return c;
}

void SdlHost::Deliver(const platform::GameEvent& event) {
  dispatcher_->Deliver(event);
  if (event.kind == platform::GameEvent::Kind::Timer && event.form < dispatcher_->Forms().size() &&
      dispatcher_->Forms()[event.form]->Kind() == platform::FormKind::Screen)
    input_.ScreenTickEnded();
}

// Every play screen is a view of the one play window and reports its client size: at the
// first show, and whenever the window changes size or leaves or enters full screen.
void SdlHost::SyncPlaySize() {
  const render::Point size{video_.PlayWidth(), video_.PlayHeight()};
  if (size == playSize_) return;
  playSize_ = size;
  for (platform::Form* f : dispatcher_->Forms()) {
    if (f->Kind() != platform::FormKind::Screen) continue;
    platform::GameEvent e;
    e.kind = platform::GameEvent::Kind::ClientSize;
    e.form = static_cast<std::uint8_t>(dispatcher_->IndexOf(*f));
    e.x = size.x;
    e.y = size.y;
    Deliver(e);
  }
}

void SdlHost::PaintDialog() {
  if (!dialog_ || !dialog_->Visible()) return;
  dialogSurface_->Begin(dialog_->ClientWidth(), dialog_->ClientHeight());
  dialog_->Paint(*dialogSurface_);
  video_.PresentTitle(*dialogSurface_);
  if (!titlePainted_) {
    titlePainted_ = true;
    if (stats_) stats_->FirstTitleFrame(Micros(platform::MonotonicNanos() - kProcessStartNs));
  }
}

void SdlHost::FormShown(platform::Form& form) {
  switch (form.Kind()) {
    case platform::FormKind::Dialog:
      video_.ShowTitle(form.Caption(), form.ClientWidth(), form.ClientHeight());
      PaintDialog();
      break;
    case platform::FormKind::Screen:
      // A timer enabled before its screen is shown counts its first interval from then, not
      // from after the window is shown and the rest of the handler has run.
      timers_.Arm(NowMs());
      screens_.Shown(form);
      video_.ShowPlay();
      if (sizeFromWindow_) SyncPlaySize();
      // A screen that has not painted since it came on top shows its black background.
      video_.PresentPlayBlack();
      break;
    case platform::FormKind::Store:
      break;
  }
}

void SdlHost::FormHidden(platform::Form& form) {
  switch (form.Kind()) {
    case platform::FormKind::Dialog:
      video_.HideTitle();
      leftTitleAt_ = eventStart_;
      break;
    case platform::FormKind::Screen: {
      const platform::Form* top = screens_.Top();
      screens_.Hidden(form);
      if (screens_.Empty()) {
        video_.HidePlay();
      } else if (top != screens_.Top()) {
        video_.PresentPlayBlack();
      }
      break;
    }
    case platform::FormKind::Store:
      break;
  }
}

std::optional<render::PixelTarget> SdlHost::PresentationBuffer(platform::Form& form) {
  if (form.Kind() != platform::FormKind::Screen || &form != screens_.Top()) return std::nullopt;
  // A driven run draws at the client size its driver gives, which the window need not have.
  if (!sizeFromWindow_) return std::nullopt;
  return video_.BeginPlayFrame();
}

void SdlHost::Present(platform::Form& form, const render::FrameSurface& surface) {
  // A hidden screen or one lying under another still paints its frame, unseen.
  if (form.Kind() != platform::FormKind::Screen || &form != screens_.Top()) return;
  pendingForm_ = &form;
  pendingFrame_ = &surface;
}

// The frame is shown only if its screen still lies on top once its handler has returned.
bool SdlHost::PresentPending() {
  const bool onTop = pendingForm_ && pendingForm_ == screens_.Top();
  const bool shown = onTop && video_.PresentPlay(*pendingFrame_);
  // Read while the frame still lies where it was drawn, which may be the window's own memory.
  if (shown && OnFrameShown) OnFrameShown(*pendingForm_, *pendingFrame_);
  pendingForm_ = nullptr;
  pendingFrame_ = nullptr;
  video_.EndPlayFrame();
  return shown;
}

AudioDevice& SdlHost::Audio() {
  if (!audio_) {
    audio_ = std::make_unique<AudioDevice>();
    if (!audio_->HasOutput())
      std::fprintf(stderr, "talvek: no audio output (%s); playing without sound\n",
                   audio_->NoOutputReason().c_str());
  }
  return *audio_;
}

std::unique_ptr<platform::MediaPlayer> SdlHost::OpenMediaPlayer(const std::string& fileName,
                                                                platform::SoundRole role) {
  auto channel = std::make_unique<MixerChannel>(Audio(), role);
  try {
    channel->Open(fileName);
  } catch (const std::runtime_error& e) {
    // The files open by bare name from the data folder that start-up made the working one.
    std::error_code error;
    const std::string folder = os::Utf8(std::filesystem::current_path(error));
    throw std::runtime_error(std::string(e.what()) + " (looked in " + folder + ")");
  }
  return channel;
}

void SdlHost::SetVolume(platform::SoundRole role, int percent) {
  Audio().SetVolume(role, percent);
}

void SdlHost::PauseSound(bool paused) {
  Audio().Pause(paused);
}

void SdlHost::ReportError(std::string_view message) {
  // Every tick that fails would report again; say each distinct failure once.
  if (message == lastError_) return;
  lastError_ = std::string(message);
  std::fprintf(stderr, "talvek: %s\n", lastError_.c_str());
}

void SdlHost::Dispatch(const platform::GameEvent& event) {
  const std::int64_t start = Micros(platform::MonotonicNanos());
  eventStart_ = start;
  // Only a tick begins its frame in an image of its own; any other handler may draw on the
  // picture already handed over.
  if (event.kind != platform::GameEvent::Kind::Timer) video_.SettlePlay();
  const std::uint32_t startsBefore = event.form < dispatcher_->Forms().size()
                                         ? dispatcher_->Forms()[event.form]->Timer1.Starts()
                                         : 0;
  Deliver(event);
  const std::int64_t handlerEnd = Micros(platform::MonotonicNanos());
  const bool shown = PresentPending();
  const std::int64_t presentEnd = Micros(platform::MonotonicNanos());
  if (!stats_) return;
  if (shown && leftTitleAt_ >= 0) {
    stats_->TitleToFirstFrame(presentEnd - leftTitleAt_);
    leftTitleAt_ = -1;
  }
  if (event.kind != platform::GameEvent::Kind::Timer || event.form >= dispatcher_->Forms().size())
    return;
  const platform::Form& form = *dispatcher_->Forms()[event.form];
  if (form.Kind() != platform::FormKind::Screen) return;
  TickTimes times;
  times.start = start;
  times.handlerEnd = handlerEnd;
  times.presentEnd = shown ? presentEnd : -1;
  times.nextPeriodMs = form.Timer1.Enabled() ? std::max(form.Timer1.Interval(), 1) : 0;
  times.startsBefore = startsBefore;
  times.startsAfter = form.Timer1.Starts();
  stats_->Record(event.form, times);
  stats_->ClientSize(event.form, form.ClientWidth(), form.ClientHeight());
}

void SdlHost::FireDueTimer() {
  const std::int64_t now = NowMs();
  platform::Timer* due = timers_.Due(now);
  if (!due) return;
  for (platform::Form* f : dispatcher_->Forms()) {
    if (&f->Timer1 != due) continue;
    platform::GameEvent tick;
    tick.kind = platform::GameEvent::Kind::Timer;
    tick.form = static_cast<std::uint8_t>(dispatcher_->IndexOf(*f));
    Dispatch(tick);
    break;
  }
  timers_.Fired(*due, now);
}

void SdlHost::Handle(const SDL_Event& event) {
  const InputContext context = Context();
  const bool toggle = input_.IsWindowModeToggle(event, context);
  // Every event goes through the translation, which also keeps the held keys.
  const auto translated = input_.Translate(event, context, video_);
  if (toggle) {
    video_.ToggleFullScreen();
    windowModeSwitched_ = true;
    video_.PlayResized();
    SyncPlaySize();
  } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
             event.window.windowID == video_.PlayWindowId()) {
    video_.PlayResized();
    SyncPlaySize();
  } else {
    for (const platform::GameEvent& e : translated) Dispatch(e);
  }
  timers_.Arm(NowMs());
}

// The one wait of the loop: until the monotonic clock reaches dueNs (no time when it is
// negative) or an event comes, and never longer than maxMs (when it is not negative) nor
// kMaxWaitMs; true with the event that came. SDL waits in whole milliseconds and may wake up
// to one late, so it waits only until kPreciseSpanNs before the due time, and a sleep on the
// monotonic clock does the rest.
bool SdlHost::WaitForEvent(std::int64_t dueNs, std::int64_t maxMs, SDL_Event& event) {
  if (maxMs == 0) return false;
  std::int64_t waitMs = maxMs > 0 ? std::min<std::int64_t>(maxMs, kMaxWaitMs) : kMaxWaitMs;
  if (dueNs >= 0) {
    const std::int64_t left = dueNs - platform::MonotonicNanos();
    if (left <= 0) return false;
    waitMs = std::min<std::int64_t>((left - kPreciseSpanNs) / 1'000'000, waitMs);
    if (waitMs <= 0) {
      platform::SleepUntil(dueNs);
      return false;
    }
  }
  return SDL_WaitEventTimeout(&event, static_cast<int>(waitMs)) != 0;
}

void SdlHost::Attach(const std::vector<platform::Form*>& forms, render::Typeface& typeface) {
  dispatcher_ = std::make_unique<platform::Dispatcher>(forms);
  dispatcher_->OnDeliver = OnEvent;
  for (platform::Form* f : forms) {
    timers_.Add(f->Timer1);
    if (f->IsMainForm()) dialog_ = dynamic_cast<platform::DialogForm*>(f);
  }
  if (dialog_)
    dialogSurface_ = std::make_unique<render::FrameSurface>(typeface, dialog_->ClientWidth(),
                                                            dialog_->ClientHeight());
  if (options_.stats) {
    std::vector<std::string> names = options_.formNames;
    for (std::size_t i = names.size(); i < forms.size(); ++i) names.push_back(forms[i]->Caption());
    stats_ = std::make_unique<PacingStats>(std::move(names));
  }
}

void SdlHost::Run(const std::vector<platform::Form*>& forms, render::Typeface& typeface) {
  Attach(forms, typeface);
  running_ = true;
  if (dialog_) dialog_->Show();
  Loop();
}

bool SdlHost::RunDriven(const std::vector<platform::Form*>& forms, render::Typeface& typeface,
                        platform::EventDriver& driver) {
  Attach(forms, typeface);
  sizeFromWindow_ = false;
  driver_ = &driver;
  driver.Attached(*dispatcher_);
  running_ = true;
  if (dialog_) dialog_->Show();
  drivenStartNs_ = platform::MonotonicNanos();
  return Loop();
}

// A device's event while a driver gives the run's events: the player's keys and clicks take no
// part, but the windows stay answered. False when it stops the run (Escape, or closing a
// window).
bool SdlHost::HandleWhileDriven(const SDL_Event& event) {
  if (event.type == SDL_QUIT) return false;
  if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) return false;
  if (event.type != SDL_WINDOWEVENT) return true;
  if (event.window.event == SDL_WINDOWEVENT_CLOSE) return false;
  if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
      event.window.windowID == video_.PlayWindowId())
    video_.PlayResized();
  return true;
}

// The due time of the run's next event, on the monotonic clock, or -1 when there is none yet:
// the earliest timer's in play; the driver's next step while driven, taken from it once and held
// until it is delivered. A hand-over gives the run to the devices and the timers from here on;
// the driver's end ends the run.
std::int64_t SdlHost::NextDue() {
  while (driver_ && !step_) {
    const platform::EventDriver::Step step = driver_->Take();
    if (step.kind == platform::EventDriver::Step::Kind::Event) {
      step_ = step;
    } else if (step.kind == platform::EventDriver::Step::Kind::HandOver) {
      driver_ = nullptr;
      sizeFromWindow_ = true;
      if (!screens_.Empty()) SyncPlaySize();
      SDL_StartTextInput();
    } else {
      running_ = false;
      return -1;
    }
  }
  if (driver_) return step_->dueUs > 0 ? drivenStartNs_ + step_->dueUs * 1000 : 0;
  const std::int64_t next = timers_.NextDue();
  return next < 0 ? -1 : startNs_ + next * 1'000'000;
}

void SdlHost::RunDue() {
  if (!driver_) {
    FireDueTimer();
    timers_.Arm(NowMs());
    return;
  }
  const platform::GameEvent event = step_->event;
  step_.reset();
  Dispatch(event);
  PaintDialog();
  driver_->Delivered();
}

// Work that makes the next show cheap, done while nothing is due: once the title shows, the
// play window is made while the player reads it.
bool SdlHost::PrepareAhead() {
  if (!titlePainted_ || playPrepared_) return false;
  playPrepared_ = true;
  video_.PreparePlay();
  return true;
}

// A device's event; false when it stops a driven run.
bool SdlHost::Take(const SDL_Event& event) {
  if (driver_) return HandleWhileDriven(event);
  Handle(event);
  return true;
}

// The message loop, of play and of a driven run alike: the devices' events as they come, then
// the run's next event once it is due, one handler at a time, the idle hook between them, and a
// sleep until whichever comes first. False when the player stopped a driven run, or a signal
// ended one.
bool SdlHost::Loop() {
  // Each frame is due at its time: the loop's thread asks to be run promptly when it wakes.
  os::RequestPromptWakeUps();
  os::ListenForEnd(true);
  struct Ended {  // also when a driver throws
    SdlHost& host;
    ~Ended() {
      os::ListenForEnd(false);
      host.driver_ = nullptr;
      host.step_.reset();
      host.sizeFromWindow_ = true;
    }
  } ended{*this};
  if (!driver_) SDL_StartTextInput();
  SDL_Event event;
  bool stopped = false;
  while (running_ && !stopped) {
    if (os::EndRequested()) {
      stopped = driver_ != nullptr;
      break;
    }
    timers_.Arm(NowMs());
    bool handled = false;
    while (running_ && !stopped && SDL_PollEvent(&event)) {
      stopped = !Take(event);
      handled = true;
    }
    // A controller's button held back for its chord acts alone once its time has passed.
    if (!driver_) {
      for (const platform::GameEvent& e : input_.Due(Context())) {
        Dispatch(e);
        handled = true;
      }
    }
    if (handled) PaintDialog();
    if (!running_ || stopped) break;
    if (OnIdle) OnIdle(NowMs());
    const std::int64_t due = NextDue();
    if (!running_) break;
    if (due >= 0 && due <= platform::MonotonicNanos()) {
      RunDue();
      continue;
    }
    if (PrepareAhead()) continue;
    // A button held back for its chord wakes the loop when its time is up, as a timer does.
    if (WaitForEvent(due, driver_ ? -1 : input_.MsUntilDue(), event)) {
      stopped = !Take(event);
      PaintDialog();
    }
  }
  if (stats_) stats_->Report(stdout);
  return !stopped;
}

}  // namespace talvek::sdl
