#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/dispatcher.h"
#include "platform/form.h"
#include "platform/host.h"
#include "platform/journal/frame_hash.h"
#include "platform/screen_stack.h"
#include "platform/sdl_input.h"
#include "platform/sdl_video.h"
#include "platform/settings.h"
#include "platform/timer.h"
#include "render/frame_surface.h"
#include "render/text.h"

namespace talvek::platform {

class AudioDevice;

// The game's host on SDL2: the message loop with its timers, and behind it the windows and
// presenting (SdlVideo), the keyboard and mouse (SdlInput), the clock and sound. Everything
// the loop hands the game passes through one Dispatcher as game events.
class SdlHost final : public Host {
 public:
  SdlHost();
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // Runs the message loop over the forms, which exist from here to the end: shows the main
  // form and dispatches events and timers, one handler at a time, until the main form closes.
  void Run(const std::vector<Form*>& forms, render::Typeface& typeface);

  // A start-up failure: on standard error and in a message box.
  static void ShowStartupError(const std::string& message);
  // After a SIGTERM or SIGINT ended the message loop: ends the process by that signal, for
  // the status it gives. Call once the run has saved what it keeps; without such a signal it
  // does nothing.
  static void EndAsSignalled();

  // The keys and buttons, and the window mode, from the settings in force.
  void UseSettings(const Settings& settings);
  WindowMode CurrentWindowMode() const { return windowMode_; }
  // Runs between handlers, at least every 100 ms, with the loop's clock in milliseconds.
  std::function<void(std::int64_t nowMs)> OnIdle;
  // Called with every event the loop hands the game, before its handler runs (the journal
  // listens here). Set before Run.
  std::function<void(const GameEvent&)> OnEvent;
  // Prints a line for every frame the play window shows, for --frame-hashes.
  void PrintFrameHashes(journal::FrameHashPrinter* printer) { frameHashes_ = printer; }

  std::int32_t TimeOfDayMs() override;
  bool KeyDown(Key key) override;
  render::Point CursorPos() override;
  void FormShown(Form& form) override;
  void FormHidden(Form& form) override;
  void Terminate() override { running_ = false; }
  void Present(Form& form, const render::FrameSurface& surface) override;
  std::unique_ptr<MediaPlayer> OpenMediaPlayer(const std::string& fileName,
                                               SoundRole role) override;
  void SetVolume(SoundRole role, int percent) override;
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
  void Deliver(const GameEvent& event);
  void LayOutPlayScreens();
  void PaintDialog();
  void FireDueTimer();

  SdlSession session_;
  SdlVideo video_;
  SdlInput input_;
  std::unique_ptr<AudioDevice> audio_;  // opened with the first sound channel
  bool running_ = false;
  std::uint64_t startTicks_ = 0;
  TimerQueue timers_;
  ScreenStack screens_;
  std::unique_ptr<Dispatcher> dispatcher_;
  DialogForm* dialog_ = nullptr;
  std::unique_ptr<render::FrameSurface> dialogSurface_;
  bool playLaidOut_ = false;
  WindowMode windowMode_ = WindowMode::Fullscreen;
  std::string lastError_;
  journal::FrameHashPrinter* frameHashes_ = nullptr;
};

}  // namespace talvek::platform
