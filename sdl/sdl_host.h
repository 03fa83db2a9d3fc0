#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dispatcher.h"
#include "platform/driven_host.h"
#include "platform/form.h"
#include "platform/screen_stack.h"
#include "platform/settings/settings.h"
#include "platform/timer.h"
#include "platform/widgets/dialog.h"
#include "render/frame_surface.h"
#include "render/text.h"
#include "sdl/frame_stats.h"
#include "sdl/sdl_input.h"
#include "sdl/sdl_video.h"

namespace talvek::sdl {

class AudioDevice;

// How the host runs, from the command line.
struct SdlHostOptions {
  bool windowed = false;  // this run's play screens open in a window, whatever the settings say
  bool stats = false;     // the pacing of every play screen is printed at exit
  bool verbose = false;   // the start-up choices (how frames reach the screen) are logged
  std::vector<std::string> formNames;  // by form index, for the statistics
};

// The game's host on SDL2: the message loop with its timers, and behind it the windows and
// presenting (SdlVideo), the keyboard and mouse (SdlInput), the clock and sound. Everything
// the loop hands the game passes through one Dispatcher as game events.
//
// One loop runs play and a driven run alike (the driver's steps take the timers' place), and
// sleeps on a monotonic clock until the next due event or a device's, waking within a fraction
// of a millisecond of the due time and at least every 100 ms, when OnIdle runs. A frame that a
// handler finishes is presented after the handler returns, never with vertical sync, so no
// handler waits on a present.
class SdlHost final : public platform::DrivenHost {
 public:
  explicit SdlHost(SdlHostOptions options = {});
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // Runs the message loop over the forms, which exist from here to the end: shows the main
  // form and dispatches events and timers, one handler at a time, until the main form closes.
  void Run(const std::vector<platform::Form*>& forms, render::Typeface& typeface);

  // A run on a driver's events, in the windows and with sound. Escape, closing a window or
  // SIGTERM stops it; the player's keys and clicks take no part. At a hand-over the message
  // loop goes on as Run's, with the devices, the timers from then and the window's own size.
  bool RunDriven(const std::vector<platform::Form*>& forms, render::Typeface& typeface,
                 platform::EventDriver& driver) override;

  // The parts of Run for a driver of its own (the benchmarks): takes the forms, and runs one
  // event's handler as the loop does, presenting the frame it finished.
  void Attach(const std::vector<platform::Form*>& forms, render::Typeface& typeface);
  void Dispatch(const platform::GameEvent& event);

  // A start-up failure: on standard error and in a message box.
  static void ShowStartupError(const std::string& message);
  // The keys and buttons, and the window mode, from the settings in force.
  void UseSettings(const platform::Settings& settings);
  // The window mode to remember: the one the player switched to, else the settings' own (so
  // that --windowed does not outlast its run).
  platform::WindowMode CurrentWindowMode() const;

  std::int32_t TimeOfDayMs() override;
  bool KeyDown(platform::Key key) override;
  render::Point CursorPos() override;
  void FormShown(platform::Form& form) override;
  void FormHidden(platform::Form& form) override;
  void Terminate() override { running_ = false; }
  std::optional<render::PixelTarget> PresentationBuffer(platform::Form& form) override;
  void Present(platform::Form& form, const render::FrameSurface& surface) override;
  std::unique_ptr<platform::MediaPlayer> OpenMediaPlayer(const std::string& fileName,
                                                         platform::SoundRole role) override;
  void SetVolume(platform::SoundRole role, int percent) override;
  void PauseSound(bool paused) override;
  void ReportError(std::string_view message) override;

 private:
  struct SdlSession {  // SDL itself: initialised first, shut down last
    SdlSession();
    ~SdlSession();
  };

  std::int64_t NowMs() const;
  AudioDevice& Audio();  // opened when sound is first asked for
  InputContext Context() const;
  void Deliver(const platform::GameEvent& event);
  void Handle(const SDL_Event& event);
  bool HandleWhileDriven(const SDL_Event& event);
  bool Take(const SDL_Event& event);
  void SyncPlaySize();
  bool PresentPending();
  void PaintDialog();
  void FireDueTimer();
  std::int64_t NextDue();
  void RunDue();
  bool PrepareAhead();
  bool WaitForEvent(std::int64_t dueNs, std::int64_t maxMs, SDL_Event& event);
  bool Loop();

  SdlHostOptions options_;
  SdlSession session_;
  SdlVideo video_;
  SdlInput input_;
  std::unique_ptr<AudioDevice> audio_;  // opened with the first sound channel
  bool running_ = false;
  std::int64_t startNs_ = 0;
  platform::TimerQueue timers_;
  platform::ScreenStack screens_;
  std::unique_ptr<platform::Dispatcher> dispatcher_;
  platform::DialogForm* dialog_ = nullptr;
  std::unique_ptr<render::FrameSurface> dialogSurface_;
  render::Point playSize_{-1, -1};  // the play screens' client size as last delivered
  bool titlePainted_ = false;
  bool playPrepared_ = false;
  const platform::Form* pendingForm_ =
      nullptr;  // a finished frame waiting for its handler to return
  const render::FrameSurface* pendingFrame_ = nullptr;
  std::int64_t eventStart_ = 0;    // us, of the running handler
  std::int64_t leftTitleAt_ = -1;  // us, of the handler that hid the title
  std::unique_ptr<PacingStats> stats_;
  platform::WindowMode settingsWindowMode_ = platform::WindowMode::Fullscreen;
  bool windowModeSwitched_ = false;  // by the player, during this run
  std::string lastError_;
  bool sizeFromWindow_ = true;  // false while driven: the driver delivers the client sizes
  platform::EventDriver* driver_ = nullptr;          // while driven
  std::optional<platform::EventDriver::Step> step_;  // taken from the driver, not delivered
  std::int64_t drivenStartNs_ = 0;                   // when the driven run began
};

}  // namespace talvek::sdl
