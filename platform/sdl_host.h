#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/form.h"
#include "platform/host.h"
#include "platform/screen_stack.h"
#include "platform/timer.h"
#include "render/frame_surface.h"
#include "render/text.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace talvek::platform {

class AudioDevice;

// The game's host on SDL2: the title window, one borderless full-screen window that shows the
// play screen on top, the message loop with its timers, the keyboard, the clock and sound.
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

  std::int32_t TimeOfDayMs() override;
  bool KeyDown(Key key) override;
  render::Point CursorPos() override;
  void FormShown(Form& form) override;
  void FormHidden(Form& form) override;
  void Terminate() override { running_ = false; }
  void Present(Form& form, const render::FrameSurface& surface) override;
  std::unique_ptr<MediaPlayer> OpenMediaPlayer(const std::string& fileName) override;
  void ReportError(std::string_view message) override;

 private:
  struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // logical client size
  };

  std::int64_t NowMs() const;
  void Dispatch(const SDL_Event& event);
  void DispatchDialogKey(DialogForm& dialog, const SDL_Event& event);
  void CreateWindow(Window& w, const std::string& caption, int width, int height, bool fullScreen);
  void ShowPlayWindow();
  void ShowBlack();
  void PaintDialog();
  void Upload(Window& w, const render::FrameSurface& surface);

  std::unique_ptr<AudioDevice> audio_;  // opened with the first sound channel
  int scale_ = 1;
  bool running_ = false;
  std::uint64_t startTicks_ = 0;
  TimerQueue timers_;
  ScreenStack screens_;
  std::vector<Form*> forms_;
  DialogForm* dialog_ = nullptr;
  std::unique_ptr<render::FrameSurface> dialogSurface_;
  Window title_;
  Window play_;
  bool playShown_ = false;
  bool playLaidOut_ = false;
  Form* pressedScreen_ = nullptr;
  std::string lastError_;
};

}  // namespace talvek::platform
