#include "sdl/sdl_video.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "render/enlarge.h"
#if !defined(_WIN32)
#include "sdl/shm_presenter.h"
#endif
#include "sdl/window_icon.h"

namespace talvek::sdl {

namespace {

[[noreturn]] void Fail(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

bool Is(const char* a, const char* b) {
  return a && std::strcmp(a, b) == 0;
}

#if !defined(_WIN32)
// Whether a GPU is likely to stand behind SDL's renderer: a DRM render node, and Mesa not told
// to rasterise in software. Without one the renderer is a software rasteriser behind OpenGL,
// and the window's own framebuffer is the cheaper way to the screen.
bool GpuLikely() {
  const char* software = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  if (software && *software && !Is(software, "0")) return false;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}
#endif

// The X desktop's Xft.dpi resource, 0 where it is not set or the display is not X11.
int XftDpi() {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!Is(SDL_GetCurrentVideoDriver(), "x11")) return 0;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 0;
  const char* value = XGetDefault(display, "Xft", "dpi");
  const int dpi = value ? std::atoi(value) : 0;
  XCloseDisplay(display);
  return dpi;
#else
  return 0;
#endif
}

int FloorDiv(int a, int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

Rect RectOf(const SDL_Rect& r) {
  return {r.x, r.y, r.w, r.h};
}

// The frame the window manager puts around the window, if it has told it.
std::optional<Frame> FrameOf(SDL_Window* window) {
  Frame f;
  if (!window || SDL_GetWindowBordersSize(window, &f.top, &f.left, &f.bottom, &f.right) != 0)
    return std::nullopt;
  if (f.left + f.top + f.right + f.bottom == 0) return std::nullopt;
  return f;
}

// The play window out of full screen on a display, within what its panels and its frame leave
// free.
Rect WindowedAreaOn(int display, const Rect& bounds, int scale, const Frame& frame) {
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
    return WindowedPlayArea(bounds, bounds, scale, frame);
  return WindowedPlayArea(bounds, RectOf(usable), scale, frame);
}

// The window's full-screen state as the window manager keeps it (EWMH). SDL's own full-screen
// switch waits up to 100 ms for the window manager at every show of the window, which would
// stall the Start click; asking directly costs nothing.
#if defined(SDL_VIDEO_DRIVER_X11)
struct X11Window {
  Display* display = nullptr;
  ::Window window = 0;
};

std::optional<X11Window> X11Of(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  return X11Window{info.info.x11.display, info.info.x11.window};
}

// Before the window is mapped its state is its own property, which the window manager reads
// when it maps the window; afterwards the window manager is asked.
void SetFullScreenState(SDL_Window* window, bool fullScreen, bool mapped) {
  const auto x = X11Of(window);
  if (!x) return;
  const Atom state = XInternAtom(x->display, "_NET_WM_STATE", False);
  Atom full = XInternAtom(x->display, "_NET_WM_STATE_FULLSCREEN", False);
  if (!mapped) {
    if (fullScreen) {
      XChangeProperty(x->display, x->window, state, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(&full), 1);
    } else {
      XDeleteProperty(x->display, x->window, state);
    }
  } else {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = x->window;
    event.xclient.message_type = state;
    event.xclient.format = 32;
    event.xclient.data.l[0] = fullScreen ? 1 : 0;  // _NET_WM_STATE_ADD or _REMOVE
    event.xclient.data.l[1] = static_cast<long>(full);
    event.xclient.data.l[3] = 1;  // from an application
    XSendEvent(x->display, DefaultRootWindow(x->display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
  }
  XFlush(x->display);
}
#else
void SetFullScreenState(SDL_Window*, bool, bool) {}
#endif

render::PixelTarget PixelsOf(SDL_Surface* surface) {
  return {static_cast<render::Pixel*>(surface->pixels),
          surface->pitch / static_cast<int>(sizeof(render::Pixel)), surface->w, surface->h};
}

}  // namespace

SdlVideo::SdlVideo(bool fullScreen, bool verbose) : verbose_(verbose), fullScreen_(fullScreen) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  if (SDL_GetNumVideoDisplays() < 1) Fail("cannot read the display size");
  desktopFactor_ = DesktopScaleFactor(std::getenv("GDK_SCALE"), XftDpi());

  const char* forced = std::getenv("TALVEK_PRESENT");
  keepPath_ = Is(forced, "framebuffer") || Is(forced, "texture");
  if (Is(forced, "framebuffer")) {
    path_ = PresentPath::Framebuffer;
    pathReason_ = "TALVEK_PRESENT=framebuffer";
  } else if (Is(forced, "texture")) {
    path_ = PresentPath::Texture;
    pathReason_ = "TALVEK_PRESENT=texture";
  } else {
    if (forced && *forced)
      std::fprintf(stderr,
                   "talvek: TALVEK_PRESENT is neither \"framebuffer\" nor \"texture\"; "
                   "choosing by the machine\n");
#if defined(_WIN32)
    // SDL's Direct3D renderer costs tens of times the framebuffer's copy (under Wine a whole
    // core against a few per cent), and GDI shows the window's framebuffer at once.
    path_ = PresentPath::Framebuffer;
    pathReason_ = "the window's framebuffer on Windows";
#else
    const bool gpu = GpuLikely();
    path_ = gpu ? PresentPath::Texture : PresentPath::Framebuffer;
    pathReason_ = gpu ? "a hardware renderer behind a GPU render node" : "no GPU render node";
#endif
  }
  // Without this SDL would back the window's framebuffer with a texture of its renderer,
  // which is the GPU detour itself.
  if (path_ == PresentPath::Framebuffer) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

SdlVideo::~SdlVideo() {
  EndPlayFrame();
#if !defined(_WIN32)
  shm_.reset();
#endif
  Destroy(title_);
  Destroy(play_);
}

void SdlVideo::Destroy(Window& w) {
  if (w.texture) SDL_DestroyTexture(w.texture);
  if (w.renderer) SDL_DestroyRenderer(w.renderer);
  if (w.window) SDL_DestroyWindow(w.window);
  w = Window{};
}

void SdlVideo::Announce(const char* how) {
  if (announced_) return;
  announced_ = true;
  if (verbose_) std::fprintf(stderr, "talvek: presenting %s (%s)\n", how, pathReason_.c_str());
}

// Whether the renderer draws on a GPU: SDL calls it accelerated, and where it is OpenGL, the
// driver is not one of Mesa's rasterisers on the CPU (a render node can stand beside one, under
// VNC or a virtual GPU without 3D), which would cost far more than the window's framebuffer.
bool SdlVideo::RendererIsHardware(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_ACCELERATED)) {
    pathReason_ = "the renderer is not accelerated";
    return false;
  }
  if (!info.name || !std::string_view(info.name).starts_with("opengl")) return true;
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGlRenderer = 0x1F01;
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  const std::string gl = name ? reinterpret_cast<const char*>(name) : "";
  if (!SoftwareRasteriser(gl)) return true;
  pathReason_ = "OpenGL draws in software, on " + gl;
  return false;
}

// The first window settles the path: a framebuffer in any format but 32-bit XRGB would need a
// conversion per frame, which SDL's renderer does better. False when the window must be made
// again for the framebuffer, its renderer having turned out to draw in software.
bool SdlVideo::DecidePathFor(Window& w) {
  if (path_ == PresentPath::Framebuffer && !announced_) {
    SDL_Surface* surface = SDL_GetWindowSurface(w.window);
    if (surface && surface->format->format == SDL_PIXELFORMAT_XRGB8888) {
      Announce("through the window's framebuffer");
      return true;
    }
    path_ = PresentPath::Texture;
    keepPath_ = true;
    pathReason_ =
        surface ? "the window's framebuffer is not 32-bit XRGB" : "the window has no framebuffer";
  }
  if (path_ != PresentPath::Texture) return true;
  w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED);
  if (!announced_ && !keepPath_ && (!w.renderer || !RendererIsHardware(w.renderer))) {
    if (!w.renderer) pathReason_ = "no accelerated renderer";
    if (w.renderer) SDL_DestroyRenderer(w.renderer);
    w.renderer = nullptr;
    path_ = PresentPath::Framebuffer;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return false;
  }
  if (!w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
  if (!w.renderer) Fail("cannot draw into a window");
  SDL_RenderSetVSync(w.renderer, 0);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(w.renderer, &info);
  const std::string how = std::string("through a streaming texture of SDL's ") +
                          (info.name ? info.name : "") + " renderer";
  Announce(how.c_str());
  return true;
}

void SdlVideo::Create(Window& w, const std::string& caption, const Rect& area, bool resizable,
                      bool borderless) {
  const Uint32 flags = SDL_WINDOW_HIDDEN | (resizable ? SDL_WINDOW_RESIZABLE : 0) |
                       (borderless ? SDL_WINDOW_BORDERLESS : 0);
  w.window = SDL_CreateWindow(caption.c_str(), area.x, area.y, area.w, area.h, flags);
  if (!w.window) Fail("cannot create a window");
  SetWindowIcon(w.window);
  if (!DecidePathFor(w)) {
    // SDL's OpenGL renderer has made the window one for OpenGL, which has no framebuffer.
    SDL_DestroyWindow(w.window);
    w.window = SDL_CreateWindow(caption.c_str(), area.x, area.y, area.w, area.h, flags);
    if (!w.window) Fail("cannot create a window");
    SetWindowIcon(w.window);
    DecidePathFor(w);
  }
  ReadLogicalSize(w);
}

void SdlVideo::ReadLogicalSize(Window& w) {
  int width = 0, height = 0;
  SDL_GetWindowSize(w.window, &width, &height);
  w.width = width / w.scale;
  w.height = height / w.scale;
}

bool SdlVideo::EnsureTexture(Window& w) {
  if (w.texture && w.textureWidth == w.width && w.textureHeight == w.height) return true;
  if (w.texture) SDL_DestroyTexture(w.texture);
  w.texture = nullptr;
  if (w.width <= 0 || w.height <= 0) return false;
  w.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING,
                                w.width, w.height);
  if (!w.texture) return false;
  w.textureWidth = w.width;
  w.textureHeight = w.height;
  return true;
}

bool SdlVideo::Upload(Window& w, const render::FrameSurface& surface) {
#if !defined(_WIN32)
  if (shm_ && &w == &play_) return UploadShm(surface);
#endif
  const render::Pixel* frame = surface.Pixels();  // every row written out
  // A frame in the window's own memory, drawn in place by this tick or by an earlier one (a
  // paused battle shows its last picture again), needs no copy. Asking SDL for the window's
  // surface or a new texture could free that memory under the frame surface, so it is only
  // shown, or dropped if the window has changed size since.
  const bool inPlace = w.buffer != nullptr && frame == w.buffer;
  if (path_ == PresentPath::Framebuffer) {
    if (inPlace) return SDL_UpdateWindowSurface(w.window) == 0;
    SDL_Surface* target = SDL_GetWindowSurface(w.window);
    w.buffer = nullptr;
    w.bufferSurface = nullptr;
    if (!target) return false;
    render::CopyEnlarged(surface, PixelsOf(target), w.scale);
    return SDL_UpdateWindowSurface(w.window) == 0;
  }
  if (w.locked) {
    SDL_UnlockTexture(w.texture);
    w.locked = false;
  } else {
    if (inPlace && (w.textureWidth != w.width || w.textureHeight != w.height)) return false;
    if (!inPlace) {
      if (!EnsureTexture(w)) return false;
      if (w.texture != w.bufferTexture) w.buffer = nullptr;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(w.texture, nullptr, &pixels, &pitch) != 0) return false;
    if (pixels != frame)
      render::CopyEnlarged(
          surface,
          {static_cast<render::Pixel*>(pixels), pitch / static_cast<int>(sizeof(render::Pixel)),
           w.textureWidth, w.textureHeight},
          1);
    SDL_UnlockTexture(w.texture);
  }
  const SDL_Rect from{0, 0, std::min(surface.VisibleWidth(), w.textureWidth),
                      std::min(surface.VisibleHeight(), w.textureHeight)};
  const SDL_Rect to{0, 0, from.w * w.scale, from.h * w.scale};
  SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
  SDL_RenderClear(w.renderer);
  SDL_RenderCopy(w.renderer, w.texture, &from, &to);
  SDL_RenderPresent(w.renderer);
  return true;
}

#if !defined(_WIN32)
// A frame drawn in place is one of the shared images already; any other is copied into an image
// the server is not reading, of the frame's own size, and enlarged on the way where the server
// cannot enlarge it.
bool SdlVideo::UploadShm(const render::FrameSurface& surface) {
  const int serverScale = shm_->Scales() ? play_.scale : 1;
  const render::Pixel* frame = surface.Pixels();
  if (surface.InPlace() && shm_->Owns(frame)) return shm_->Show(frame, serverScale);
  const int ourScale = play_.scale / serverScale;
  const auto target =
      shm_->Acquire(surface.VisibleWidth() * ourScale, surface.VisibleHeight() * ourScale);
  if (!target) return false;
  render::CopyEnlarged(surface, *target, ourScale);
  return shm_->Show(target->pixels, serverScale);
}
#endif

void SdlVideo::ShowTitle(const std::string& caption, int width, int height) {
  if (!title_.window) {
    SDL_Rect bounds{0, 0, 0, 0};
    if (SDL_GetDisplayBounds(0, &bounds) != 0) Fail("cannot read the display size");
    SDL_Rect usable = bounds;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
      usable = bounds;
    title_.scale = PresentationScale(bounds.w, bounds.h, desktopFactor_);
    const int w = width * title_.scale;
    const int h = height * title_.scale;
    const render::Point at = PlaceTitleWindow(RectOf(usable), w, h);
    Create(title_, caption, {at.x, at.y, w, h}, false, false);
  }
  SDL_ShowWindow(title_.window);
  SDL_RaiseWindow(title_.window);
}

void SdlVideo::HideTitle() {
  if (title_.window) SDL_HideWindow(title_.window);
}

std::uint32_t SdlVideo::TitleWindowId() const {
  return title_.window ? SDL_GetWindowID(title_.window) : 0;
}

render::Point SdlVideo::TitleLogical(int windowX, int windowY) const {
  return {FloorDiv(windowX, title_.scale), FloorDiv(windowY, title_.scale)};
}

void SdlVideo::PresentTitle(const render::FrameSurface& surface) {
  if (title_.window) Upload(title_, surface);
}

int SdlVideo::TitleDisplay() const {
  const int display = title_.window ? SDL_GetWindowDisplayIndex(title_.window) : 0;
  return display < 0 ? 0 : display;
}

Rect SdlVideo::PlayDisplayBounds(int display) const {
  SDL_Rect bounds{0, 0, 0, 0};
  if (SDL_GetDisplayBounds(display, &bounds) != 0) SDL_GetDisplayBounds(0, &bounds);
  return RectOf(bounds);
}

// A window manager tells a window's frame only once it has framed it: a play window that has
// not yet been out of full screen has the frame of the title window, framed as it showed.
Frame SdlVideo::PlayFrame() const {
  if (const auto own = FrameOf(play_.window)) return *own;
  return FrameOf(title_.window).value_or(Frame{});
}

void SdlVideo::PreparePlay() {
  if (play_.window) return;
  play_.display = TitleDisplay();
  const Rect bounds = PlayDisplayBounds(play_.display);
  play_.scale = PresentationScale(bounds.w, bounds.h, desktopFactor_);
  const Rect area =
      fullScreen_ ? bounds : WindowedAreaOn(play_.display, bounds, play_.scale, PlayFrame());
  Create(play_, "Talvek", area, !fullScreen_, fullScreen_);
  PlacePlay(false);
  if (path_ != PresentPath::Framebuffer) return;
    // The frames' memory is made as the window is shown; only the connection is made here.
#if !defined(_WIN32)
  shm_ = ShmPresenter::Open(play_.window);
  if (shm_) {
    int width = 0, height = 0;
    SDL_GetWindowSize(play_.window, &width, &height);
    shm_->PrepareShow(width, height);
    return;
  }
#endif
  if (SDL_Surface* surface = SDL_GetWindowSurface(play_.window)) SDL_FillRect(surface, nullptr, 0);
}

// The image the frames reach the server in: at the frame's size where the server enlarges it,
// and where it cannot, at the window's, with the frame at the logical size beside it.
void SdlVideo::PrepareFrames() {
#if !defined(_WIN32)
  if (!shm_) return;
  if (play_.scale == 1 || shm_->Scales()) {
    shm_->Prepare(play_.width, play_.height, play_.scale);
    return;
  }
  shm_->Prepare(play_.width * play_.scale, play_.height * play_.scale);
  LogicalFrame();
#endif
}

void SdlVideo::ReleaseFrames() {
#if !defined(_WIN32)
  if (!shm_) return;
  shm_->Release();
  std::vector<render::Pixel>().swap(logical_);
#endif
}

// Sets the window's size, position and state for the mode on its display. Without a window
// manager the size and position alone make it full screen.
void SdlVideo::PlacePlay(bool shown) {
  const Rect bounds = PlayDisplayBounds(play_.display);
  play_.scale = PresentationScale(bounds.w, bounds.h, desktopFactor_);
  const bool x11 = Is(SDL_GetCurrentVideoDriver(), "x11");
  const auto place = [&](const Rect& area) {
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(play_.window, &x, &y);
    SDL_GetWindowSize(play_.window, &w, &h);
    if (x != area.x || y != area.y) SDL_SetWindowPosition(play_.window, area.x, area.y);
    if (w != area.w || h != area.h) SDL_SetWindowSize(play_.window, area.w, area.h);
  };
  if (fullScreen_) {
    SDL_SetWindowResizable(play_.window, SDL_FALSE);
    SDL_SetWindowBordered(play_.window, SDL_FALSE);
    place(bounds);
    if (x11) {
      SetFullScreenState(play_.window, true, shown);
    } else {
      SDL_SetWindowFullscreen(play_.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
  } else {
    if (x11) {
      SetFullScreenState(play_.window, false, shown);
    } else {
      SDL_SetWindowFullscreen(play_.window, 0);
    }
    SDL_SetWindowBordered(play_.window, SDL_TRUE);
    SDL_SetWindowResizable(play_.window, SDL_TRUE);
    place(windowedArea_ ? *windowedArea_
                        : WindowedAreaOn(play_.display, bounds, play_.scale, PlayFrame()));
  }
  ReadLogicalSize(play_);
}

void SdlVideo::MoveToTitleDisplay() {
  const int display = TitleDisplay();
  if (display == play_.display) return;
  play_.display = display;
  windowedArea_.reset();
  PlacePlay(false);
}

void SdlVideo::ShowPlay() {
  PreparePlay();
  if (playShown_) return;
  MoveToTitleDisplay();
  // The frames' memory first, so that the server has made its part before it makes the
  // window's own (where a compositing manager runs); the first frame is due only an interval
  // after the show began.
  PrepareFrames();
  // The window manager forgets the state when the window is withdrawn.
  if (Is(SDL_GetCurrentVideoDriver(), "x11")) SetFullScreenState(play_.window, fullScreen_, false);
  SDL_ShowWindow(play_.window);
  SDL_RaiseWindow(play_.window);
  playShown_ = true;
  playJustShown_ = true;
  ReadLogicalSize(play_);
}

void SdlVideo::HidePlay() {
  EndPlayFrame();
  if (playShown_) SDL_HideWindow(play_.window);
  playShown_ = false;
  ReleaseFrames();
}

std::uint32_t SdlVideo::PlayWindowId() const {
  return play_.window ? SDL_GetWindowID(play_.window) : 0;
}

render::Point SdlVideo::PlayLogical(int windowX, int windowY) const {
  return {FloorDiv(windowX, play_.scale), FloorDiv(windowY, play_.scale)};
}

render::Point SdlVideo::PlayOrigin() const {
  int x = 0, y = 0;
  if (play_.window) SDL_GetWindowPosition(play_.window, &x, &y);
  return {x, y};
}

// Where the server cannot enlarge a frame, at a scale above 1 it is drawn at the logical size
// into memory of the window's own, then enlarged into a shared image.
render::PixelTarget SdlVideo::LogicalFrame() {
  const std::size_t pixels =
      static_cast<std::size_t>(play_.width) * static_cast<std::size_t>(play_.height);
  if (logical_.size() != pixels) logical_.assign(pixels, 0);
  return {logical_.data(), play_.width, play_.width, play_.height};
}

std::optional<render::PixelTarget> SdlVideo::BeginPlayFrame() {
  EndPlayFrame();
  if (!playShown_) return std::nullopt;
  if (path_ == PresentPath::Framebuffer) {
#if !defined(_WIN32)
    if (shm_ && (play_.scale == 1 || shm_->Scales())) {
      const auto target = shm_->Acquire(play_.width, play_.height);
      play_.buffer = target ? target->pixels : nullptr;
      return target;
    }
    if (shm_) return LogicalFrame();
#endif
    if (play_.scale != 1) return std::nullopt;
    SDL_Surface* surface = SDL_GetWindowSurface(play_.window);
    play_.bufferSurface = surface;
    play_.buffer = surface ? surface->pixels : nullptr;
    if (!surface) return std::nullopt;
    return PixelsOf(surface);
  }
  if (!EnsureTexture(play_)) return std::nullopt;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(play_.texture, nullptr, &pixels, &pitch) != 0) return std::nullopt;
  play_.locked = true;
  play_.buffer = pixels;
  play_.bufferTexture = play_.texture;
  return render::PixelTarget{static_cast<render::Pixel*>(pixels),
                             pitch / static_cast<int>(sizeof(render::Pixel)), play_.textureWidth,
                             play_.textureHeight};
}

bool SdlVideo::PresentPlay(const render::FrameSurface& surface) {
  playJustShown_ = false;
  const bool shown = playShown_ && Upload(play_, surface);
  EndPlayFrame();
  return shown;
}

void SdlVideo::EndPlayFrame() {
  if (play_.locked) SDL_UnlockTexture(play_.texture);
  play_.locked = false;
}

// SDL's window surface is shown before its update returns.
void SdlVideo::SettlePlay() {
#if !defined(_WIN32)
  if (shm_) shm_->AwaitIdle();
#endif
}

void SdlVideo::PresentPlayBlack() {
  if (!playShown_) return;
#if !defined(_WIN32)
  if (shm_) {
    // A window just shown is black already, by its background.
    if (std::exchange(playJustShown_, false)) return;
    int width = 0, height = 0;
    SDL_GetWindowSize(play_.window, &width, &height);
    shm_->ShowBlack(width, height);
    return;
  }
#endif
  if (path_ == PresentPath::Framebuffer) {
    // While a frame may lie in the window's surface, a new one is not asked for: after a
    // change of size the black waits for the next frame, which comes at the new size.
    SDL_Surface* surface = play_.bufferSurface;
    if (surface) {
      int width = 0, height = 0;
      SDL_GetWindowSize(play_.window, &width, &height);
      if (width != surface->w || height != surface->h) return;
    } else {
      surface = SDL_GetWindowSurface(play_.window);
    }
    if (!surface) return;
    SDL_FillRect(surface, nullptr, 0);
    SDL_UpdateWindowSurface(play_.window);
    return;
  }
  SDL_SetRenderDrawColor(play_.renderer, 0, 0, 0, 255);
  SDL_RenderClear(play_.renderer);
  SDL_RenderPresent(play_.renderer);
}

void SdlVideo::ToggleFullScreen() {
  if (play_.window && !fullScreen_) {
    Rect area;
    SDL_GetWindowPosition(play_.window, &area.x, &area.y);
    SDL_GetWindowSize(play_.window, &area.w, &area.h);
    windowedArea_ = area;
  }
  fullScreen_ = !fullScreen_;
  if (play_.window) PlacePlay(playShown_);
}

bool SdlVideo::PlayResized() {
  if (!play_.window) return false;
  const int width = play_.width;
  const int height = play_.height;
  ReadLogicalSize(play_);
  return width != play_.width || height != play_.height;
}

}  // namespace talvek::sdl
