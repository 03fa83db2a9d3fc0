/*
 * Hosts the game on SDL: opens its windows, uploads painted frames, turns SDL events into calls on
 * forms and fires the forms' timers. Run is the loop behind it all: it dispatches the waiting
 * events, repaints the dialog, fires the timers that are due, and otherwise sleeps until the next
 * event or timer. The dialog has the title window, while the screens share the play window, where
 * the top of screens_ decides which one is seen and gets the input. Forms work in game pixels;
 * scale_ relates these to the desktop's.
 */
#define SDL_MAIN_HANDLED
#include "platform/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "platform/audio/audio_device.h"
#include "platform/audio/mixer_channel.h"

namespace talvek::platform {

namespace {

constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;
// The loop never sleeps longer than this, so a quit request is seen promptly.
constexpr int kMaxWaitMs = 100;

// Reads SDL's last error, so it has to be called before another SDL call can replace it.
[[noreturn]] void Fail(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

// The integer factor at which the game is shown: the desktop's own scale factor where it sets
// one, and at least what fits the display into the 2000 x 3000 frame surface.
int PresentationScale(int displayWidth, int displayHeight) {
  int desktop = 1;
  // Text that is no number gives 0 from atoi, which is raised to 1.
  if (const char* gdk = std::getenv("GDK_SCALE")) desktop = std::max(1, std::atoi(gdk));
  // Rounded up, so that the display divided by the factor never exceeds the surface: 3840 wide
  // gives (3840 + 1999) / 2000 = 2, and 1920 gives 1.
  const int fitWidth =
      (displayWidth + render::FrameSurface::kWidth - 1) / render::FrameSurface::kWidth;
  const int fitHeight =
      (displayHeight + render::FrameSurface::kHeight - 1) / render::FrameSurface::kHeight;
  return std::max({desktop, fitWidth, fitHeight, 1});
}

// Scancodes name places on the keyboard, whatever its layout, and index the state array that
// KeyDown reads.
SDL_Scancode ScancodeOf(Key key) {
  switch (key) {
    case Key::Left:
      return SDL_SCANCODE_LEFT;
    case Key::Right:
      return SDL_SCANCODE_RIGHT;
    case Key::Up:
      return SDL_SCANCODE_UP;
    case Key::Down:
      return SDL_SCANCODE_DOWN;
    case Key::F1:
      return SDL_SCANCODE_F1;
    case Key::F2:
      return SDL_SCANCODE_F2;
    case Key::F3:
      return SDL_SCANCODE_F3;
    case Key::F4:
      return SDL_SCANCODE_F4;
    case Key::F5:
      return SDL_SCANCODE_F5;
  }
  return SDL_SCANCODE_UNKNOWN;
}

// Goes by keycode, which follows the keyboard's layout. For other keys it returns false and leaves
// out unset; typed characters reach the dialog as SDL_TEXTINPUT instead.
bool DialogKeyOf(const SDL_KeyboardEvent& key, DialogKey& out) {
  const bool shift = (key.keysym.mod & KMOD_SHIFT) != 0;
  const bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
  switch (key.keysym.sym) {
    case SDLK_TAB:
      out = shift ? DialogKey::ShiftTab : DialogKey::Tab;
      return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      out = DialogKey::Return;
      return true;
    case SDLK_SPACE:
      out = DialogKey::Space;
      return true;
    case SDLK_ESCAPE:
      out = DialogKey::Escape;
      return true;
    case SDLK_LEFT:
      out = DialogKey::Left;
      return true;
    case SDLK_RIGHT:
      out = DialogKey::Right;
      return true;
    case SDLK_UP:
      out = DialogKey::Up;
      return true;
    case SDLK_DOWN:
      out = DialogKey::Down;
      return true;
    case SDLK_HOME:
      out = ctrl ? DialogKey::CtrlHome : DialogKey::Home;
      return true;
    case SDLK_END:
      out = ctrl ? DialogKey::CtrlEnd : DialogKey::End;
      return true;
    case SDLK_PAGEUP:
      out = DialogKey::PageUp;
      return true;
    case SDLK_PAGEDOWN:
      out = DialogKey::PageDown;
      return true;
    case SDLK_BACKSPACE:
      out = DialogKey::Backspace;
      return true;
    case SDLK_DELETE:
      out = DialogKey::Delete;
      return true;
    default:
      return false;
  }
}

}  // namespace

SdlHost::SdlHost() {
  // With SDL_MAIN_HANDLED defined, SDL does not wrap main, and it has to be told so before
  // SDL_Init.
  SDL_SetMainReady();
  // The hints come before any renderer or texture is made, since SDL reads them at that point.
  // Nearest keeps enlarged pixels sharp.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // A present that waited for the display would hold up the loop that also fires the timers.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) Fail("Cannot start the video system");
  SDL_Rect bounds{0, 0, 0, 0};
  if (SDL_GetDisplayBounds(0, &bounds) != 0) Fail("Cannot read the display size");
  scale_ = PresentationScale(bounds.w, bounds.h);
  startTicks_ = SDL_GetTicks64();
}

SdlHost::~SdlHost() {
  audio_.reset();
  // Each window's parts go in the reverse order of their making, as the texture belongs to the
  // renderer and the renderer to the window. A null is a part that was never made.
  for (Window* w : {&title_, &play_}) {
    if (w->texture) SDL_DestroyTexture(w->texture);
    if (w->renderer) SDL_DestroyRenderer(w->renderer);
    if (w->window) SDL_DestroyWindow(w->window);
  }
  SDL_Quit();
}

void SdlHost::ShowStartupError(const std::string& message) {
  // Printed first, since the box blocks until it is closed and may fail to appear. SDL allows this
  // box even before SDL_Init.
  std::fprintf(stderr, "talvek: %s\n", message.c_str());
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Talvek", message.c_str(), nullptr);
}

std::int64_t SdlHost::NowMs() const {
  // Counted from the host's construction; Run arms and fires the timers by this clock.
  return static_cast<std::int64_t>(SDL_GetTicks64() - startTicks_);
}

std::int32_t SdlHost::TimeOfDayMs() {
  const auto sinceEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  // Time since midnight in UTC, not local time: 01:00 gives 3,600,000. The remainder stays below
  // 86,400,000 and so fits 32 bits.
  return static_cast<std::int32_t>(sinceEpoch.count() % kDayMs);
}

bool SdlHost::KeyDown(Key key) {
  // The state at the moment of the call, not as of the last event the loop handled.
  SDL_PumpEvents();
  const Uint8* state = SDL_GetKeyboardState(nullptr);
  return state[ScancodeOf(key)] != 0;
}

render::Point SdlHost::CursorPos() {
  int x = 0, y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  // The position is on the desktop, not within a window: at scale 2, an x of 1001 becomes 500.
  return {x / scale_, y / scale_};
}

void SdlHost::CreateWindow(Window& w, const std::string& caption, int width, int height,
                           bool fullScreen) {
  // Hidden at first; FormShown and ShowPlayWindow show it once it is ready to draw into.
  const Uint32 flags =
      SDL_WINDOW_HIDDEN | (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS : 0);
  w.window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              width * scale_, height * scale_, flags);
  if (!w.window) Fail("Cannot create a window");
  w.renderer = SDL_CreateRenderer(w.window, -1, 0);
  // Falls back to drawing on the CPU where no default renderer can be had.
  if (!w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
  if (!w.renderer) Fail("Cannot draw into a window");
  // From here on SDL takes drawing in game pixels and also converts the window's mouse button and
  // motion events to them, which is why Dispatch passes those on unscaled.
  SDL_RenderSetLogicalSize(w.renderer, width, height);
  SDL_RenderSetIntegerScale(w.renderer, SDL_TRUE);
  w.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                width, height);
  if (!w.texture) Fail("Cannot create a frame texture");
  w.width = width;
  w.height = height;
}

void SdlHost::Upload(Window& w, const render::FrameSurface& surface) {
  // Only the part common to window and surface is copied; what is left of the window stays black
  // from the clear.
  const int width = std::min(w.width, surface.Width());
  const int height = std::min(w.height, surface.Height());
  const SDL_Rect area{0, 0, width, height};
  // SDL wants the row length in bytes, while Pitch counts pixels of four bytes: 2000 becomes 8000.
  SDL_UpdateTexture(w.texture, &area, surface.Pixels(), surface.Pitch() * 4);
  SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
  SDL_RenderClear(w.renderer);
  SDL_RenderCopy(w.renderer, w.texture, &area, &area);
  SDL_RenderPresent(w.renderer);
}

void SdlHost::ShowBlack() {
  if (!play_.renderer) return;
  SDL_SetRenderDrawColor(play_.renderer, 0, 0, 0, 255);
  SDL_RenderClear(play_.renderer);
  SDL_RenderPresent(play_.renderer);
}

void SdlHost::PaintDialog() {
  // Run calls this after events whether or not the dialog is showing, so a hidden dialog costs
  // nothing here.
  if (!dialog_ || !dialog_->Visible() || !title_.window) return;
  dialogSurface_->Begin(dialog_->ClientWidth(), dialog_->ClientHeight());
  dialog_->Paint(*dialogSurface_);
  Upload(title_, *dialogSurface_);
}

void SdlHost::ShowPlayWindow() {
  if (!play_.window) {
    SDL_Rect bounds{0, 0, 0, 0};
    SDL_GetDisplayBounds(0, &bounds);
    // Divided by the scale because CreateWindow multiplies by it again: a display 3840 wide at
    // scale 2 gives screens of 1920.
    CreateWindow(play_, "Talvek", bounds.w / scale_, bounds.h / scale_, true);
  }
  // Done once, over the forms that Run has stored, so Run has to set forms_ before the first
  // screen is shown.
  if (!playLaidOut_) {
    // Maximised at the first show: from now on every play screen reports the full size.
    for (Form* f : forms_)
      if (f->Kind() == FormKind::Screen) f->SetClientSize(play_.width, play_.height);
    playLaidOut_ = true;
  }
  if (!playShown_) {
    SDL_ShowWindow(play_.window);
    SDL_RaiseWindow(play_.window);
    playShown_ = true;
  }
}

void SdlHost::FormShown(Form& form) {
  switch (form.Kind()) {
    case FormKind::Dialog:
      // The window takes the dialog's caption and size at its first show, and later shows use the
      // same window.
      if (!title_.window)
        CreateWindow(title_, form.Caption(), form.ClientWidth(), form.ClientHeight(), false);
      SDL_ShowWindow(title_.window);
      SDL_RaiseWindow(title_.window);
      PaintDialog();
      break;
    case FormKind::Screen:
      // Stacked first, so that this screen is already the top one when the window appears and
      // Present lets its frames through.
      screens_.Shown(form);
      ShowPlayWindow();
      // A screen that has not painted since it came on top shows its black background.
      ShowBlack();
      break;
    case FormKind::Store:
      break;
  }
}

void SdlHost::FormHidden(Form& form) {
  switch (form.Kind()) {
    case FormKind::Dialog:
      if (title_.window) SDL_HideWindow(title_.window);
      break;
    case FormKind::Screen: {
      // Hiding a screen that lies under another leaves the picture alone. Hiding the top one
      // uncovers the next, which stays black until it presents a frame.
      const Form* top = screens_.Top();
      screens_.Hidden(form);
      if (screens_.Empty()) {
        if (playShown_) SDL_HideWindow(play_.window);
        // While this is false Present drops frames; ShowPlayWindow shows the same window again
        // later.
        playShown_ = false;
      } else if (top != screens_.Top()) {
        ShowBlack();
      }
      break;
    }
    case FormKind::Store:
      break;
  }
}

void SdlHost::Present(Form& form, const render::FrameSurface& surface) {
  // A hidden screen or one lying under another still paints its frame, unseen.
  if (form.Kind() != FormKind::Screen || &form != screens_.Top() || !playShown_) return;
  Upload(play_, surface);
}

std::unique_ptr<MediaPlayer> SdlHost::OpenMediaPlayer(const std::string& fileName) {
  // The device is opened with the first player and shared by later ones. Without an output the
  // channel is still made and opened, so callers need no case for silence.
  if (!audio_) {
    audio_ = std::make_unique<AudioDevice>();
    if (!audio_->HasOutput())
      std::fprintf(stderr, "talvek: no audio output (%s); playing without sound\n",
                   audio_->NoOutputReason().c_str());
  }
  auto channel = std::make_unique<MixerChannel>(*audio_);
  channel->Open(fileName);
  return channel;
}

void SdlHost::ReportError(std::string_view message) {
  // Every tick that fails would report again; say each distinct failure once.
  if (message == lastError_) return;
  lastError_ = std::string(message);
  std::fprintf(stderr, "talvek: %s\n", lastError_.c_str());
}

void SdlHost::DispatchDialogKey(DialogForm& dialog, const SDL_Event& event) {
  DialogKey key;
  if (DialogKeyOf(event.key, key)) dialog.KeyPress(key);
}

void SdlHost::Dispatch(const SDL_Event& event) {
  // SDL never gives a window the id 0, so it can stand for no title window, and events that carry
  // 0 do not match it.
  const Uint32 titleId = title_.window ? SDL_GetWindowID(title_.window) : 0;
  const auto onTitle = [&](Uint32 windowId) { return titleId != 0 && windowId == titleId; };
  Form* top = screens_.Top();
  switch (event.type) {
    case SDL_QUIT:
      // The dialog is asked to close rather than the loop stopped under it; with no dialog there
      // is nobody to ask.
      if (dialog_)
        dialog_->CloseRequest();
      else
        running_ = false;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        if (onTitle(event.window.windowID))
          dialog_->CloseRequest();
        else if (top)
          top->CloseRequest();
      }
      break;
    case SDL_KEYDOWN:
      // The title window gets its keys as events. A screen gets only Escape this way, as a request
      // to close; the keys of play are polled through KeyDown.
      if (onTitle(event.key.windowID))
        DispatchDialogKey(*dialog_, event);
      else if (top && event.key.keysym.sym == SDLK_ESCAPE)
        top->CloseRequest();
      break;
    case SDL_TEXTINPUT:
      if (onTitle(event.text.windowID)) dialog_->TextInput(event.text.text);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button != SDL_BUTTON_LEFT) break;
      if (onTitle(event.button.windowID))
        dialog_->MouseDown(event.button.x, event.button.y);
      else
        pressedScreen_ = top;
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT) break;
      if (onTitle(event.button.windowID)) {
        dialog_->MouseUp(event.button.x, event.button.y);
      } else if (top && top == pressedScreen_) {
        // A click is a press and a release on the same screen.
        top->Click(event.button.x, event.button.y);
      }
      // A release outside the title window ends the press even when no click came of it, so an old
      // press cannot pair with a later release.
      if (!onTitle(event.button.windowID)) pressedScreen_ = nullptr;
      break;
    case SDL_MOUSEMOTION:
      if (onTitle(event.motion.windowID)) dialog_->MouseMove(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEWHEEL:
      if (onTitle(event.wheel.windowID)) {
        int x = 0, y = 0;
        // This position is in window pixels, unlike those of the button and motion events, so it
        // is converted by hand before the dialog sees it.
        SDL_GetMouseState(&x, &y);
        float lx = 0, ly = 0;
        SDL_RenderWindowToLogical(title_.renderer, x, y, &lx, &ly);
        dialog_->Wheel(static_cast<int>(lx), static_cast<int>(ly), event.wheel.y);
      }
      break;
    default:
      break;
  }
}

void SdlHost::Run(const std::vector<Form*>& forms, render::Typeface& typeface) {
  // Kept for ShowPlayWindow, which sizes the screens from this list.
  forms_ = forms;
  for (Form* f : forms_) {
    timers_.Add(f->Timer1);
    // A main form that is not a DialogForm gives null here, and the loop then runs without a title
    // window.
    if (f->IsMainForm()) dialog_ = dynamic_cast<DialogForm*>(f);
  }
  // Made before the dialog is shown, because FormShown paints into it at once.
  if (dialog_)
    dialogSurface_ = std::make_unique<render::FrameSurface>(typeface, dialog_->ClientWidth(),
                                                            dialog_->ClientHeight());
  running_ = true;
  if (dialog_) dialog_->Show();
  // SDL sends SDL_TEXTINPUT only while text input is on.
  SDL_StartTextInput();

  SDL_Event event;
  while (running_) {
    timers_.Arm(NowMs());
    bool handled = false;
    // Empties the queue before painting, so a burst of mouse moves costs one repaint. The timers
    // are armed again after each event, since its handler may have started or changed one.
    while (running_ && SDL_PollEvent(&event)) {
      Dispatch(event);
      timers_.Arm(NowMs());
      handled = true;
    }
    if (handled) PaintDialog();
    if (!running_) break;
    // After a timer has fired, the loop goes back to the events without sleeping, so that busy
    // timers do not shut out input.
    if (timers_.FireDue(NowMs())) {
      timers_.Arm(NowMs());
      continue;
    }
    const std::int64_t next = timers_.NextDue();
    // A negative time means no timer is waiting. A timer due in 16 ms gives a wait of 16, an
    // overdue one 0, and one 5 seconds away 100.
    const std::int64_t wait =
        next < 0 ? kMaxWaitMs : std::clamp<std::int64_t>(next - NowMs(), 0, kMaxWaitMs);
    // Returns as soon as an event comes and takes it off the queue, so it has to be dispatched
    // here or it would be lost.
    if (SDL_WaitEventTimeout(&event, static_cast<int>(wait))) {
      Dispatch(event);
      timers_.Arm(NowMs());
      PaintDialog();
    }
  }
}

}  // namespace talvek::platform
