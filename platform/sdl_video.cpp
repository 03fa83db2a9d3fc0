/*
 * Puts finished frames into the title and play windows at one integer scale, chosen once in the
 * constructor. Each window is built by Create at its first show, together with a renderer and a
 * texture of its logical size; hiding keeps all three for the next show, and the destructor frees
 * them. Upload is the path of a frame: surface to texture, texture to renderer, renderer to
 * screen. SDL's video part must be running for the whole life of the object.
 */
#include "platform/sdl_video.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace talvek::platform {

namespace {

// Call straight after the SDL call that failed, because SDL_GetError holds only the latest
// message.
[[noreturn]] void Fail(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

// The integer factor at which the game is shown: the desktop's own scale factor where it sets
// one, and at least what fits the display into the 2000 x 3000 frame surface.
int PresentationScale(int displayWidth, int displayHeight) {
  int desktop = 1;
  // Text that is not a number reads as 0 and is raised to 1; a fraction such as 1.5 is cut to 1.
  if (const char* gdk = std::getenv("GDK_SCALE")) desktop = std::max(1, std::atoi(gdk));
  // Rounds up, so that the display divided by the scale never exceeds the surface. With a surface
  // 2000 wide, a display of 3840 gives (3840 + 1999) / 2000 = 2, a logical width of 1920.
  const int fitWidth =
      (displayWidth + render::FrameSurface::kWidth - 1) / render::FrameSurface::kWidth;
  const int fitHeight =
      (displayHeight + render::FrameSurface::kHeight - 1) / render::FrameSurface::kHeight;
  return std::max({desktop, fitWidth, fitHeight, 1});
}

}  // namespace

SdlVideo::SdlVideo() {
  // SDL reads the scale quality when a texture is made and the vsync hint when a renderer is made,
  // so both must be set before the first Create.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_Rect bounds{0, 0, 0, 0};
  if (SDL_GetDisplayBounds(0, &bounds) != 0) Fail("Cannot read the display size");
  scale_ = PresentationScale(bounds.w, bounds.h);
}

SdlVideo::~SdlVideo() {
  Destroy(title_);
  Destroy(play_);
}

// Frees in the reverse order of creation, as the texture belongs to the renderer and the renderer
// to the window. The reset makes a second call harmless and lets the null checks elsewhere see
// that the window is gone.
void SdlVideo::Destroy(Window& w) {
  if (w.texture) SDL_DestroyTexture(w.texture);
  if (w.renderer) SDL_DestroyRenderer(w.renderer);
  if (w.window) SDL_DestroyWindow(w.window);
  w = Window{};
}

// Stores each handle in w as soon as it exists, so that Destroy can free a window whose set-up
// threw halfway.
void SdlVideo::Create(Window& w, const std::string& caption, int width, int height,
                      bool fullScreen) {
  const Uint32 flags =
      SDL_WINDOW_HIDDEN | (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS : 0);
  w.window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              width * scale_, height * scale_, flags);
  if (!w.window) Fail("Cannot create a window");
  w.renderer = SDL_CreateRenderer(w.window, -1, 0);
  if (!w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
  if (!w.renderer) Fail("Cannot draw into a window");
  // With a logical size the renderer also reports mouse events in logical pixels.
  SDL_RenderSetLogicalSize(w.renderer, width, height);
  SDL_RenderSetIntegerScale(w.renderer, SDL_TRUE);
  w.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                width, height);
  if (!w.texture) Fail("Cannot create a frame texture");
  w.width = width;
  w.height = height;
}

void SdlVideo::Upload(Window& w, const render::FrameSurface& surface) {
  const int width = std::min(w.width, surface.Width());
  const int height = std::min(w.height, surface.Height());
  const SDL_Rect area{0, 0, width, height};
  // SDL wants the row length in bytes: the surface's pitch counts pixels, and an RGB888 pixel
  // takes four bytes.
  SDL_UpdateTexture(w.texture, &area, surface.Pixels(), surface.Pitch() * 4);
  // The back buffer's content is undefined after a present, so it is cleared each time; this also
  // blackens what the frame does not cover.
  SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
  SDL_RenderClear(w.renderer);
  SDL_RenderCopy(w.renderer, w.texture, &area, &area);
  SDL_RenderPresent(w.renderer);
}

// Caption and size count only at the first call; later calls bring back the same window.
void SdlVideo::ShowTitle(const std::string& caption, int width, int height) {
  if (!title_.window) Create(title_, caption, width, height, false);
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
  if (!title_.renderer) return {windowX, windowY};
  float x = 0, y = 0;
  SDL_RenderWindowToLogical(title_.renderer, windowX, windowY, &x, &y);
  return {static_cast<int>(x), static_cast<int>(y)};
}

void SdlVideo::PresentTitle(const render::FrameSurface& surface) {
  if (title_.window) Upload(title_, surface);
}

void SdlVideo::ShowPlay() {
  if (!play_.window) {
    SDL_Rect bounds{0, 0, 0, 0};
    SDL_GetDisplayBounds(0, &bounds);
    // The division drops any remainder: a display 2561 pixels wide at scale 2 gives 1280 logical
    // pixels and leaves one pixel over.
    Create(play_, "Talvek", bounds.w / scale_, bounds.h / scale_, true);
  }
  // Repeated calls while the window is shown do not raise it again.
  if (!playShown_) {
    SDL_ShowWindow(play_.window);
    SDL_RaiseWindow(play_.window);
    playShown_ = true;
  }
}

void SdlVideo::HidePlay() {
  if (playShown_) SDL_HideWindow(play_.window);
  playShown_ = false;
}

std::uint32_t SdlVideo::PlayWindowId() const {
  return play_.window ? SDL_GetWindowID(play_.window) : 0;
}

// Frames that come while the window is hidden are dropped.
void SdlVideo::PresentPlay(const render::FrameSurface& surface) {
  if (playShown_) Upload(play_, surface);
}

void SdlVideo::PresentPlayBlack() {
  if (!play_.renderer) return;
  SDL_SetRenderDrawColor(play_.renderer, 0, 0, 0, 255);
  SDL_RenderClear(play_.renderer);
  SDL_RenderPresent(play_.renderer);
}

}  // namespace talvek::platform
