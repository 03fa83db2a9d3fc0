#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render/frame_surface.h"
#include "sdl/display_rules.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace talvek::sdl {

#if !defined(_WIN32)
class ShmPresenter;  // MIT-SHM, on X11 alone
#endif

// How a finished frame reaches a window, chosen once for the run.
enum class PresentPath {
  Framebuffer,  // the window's own framebuffer (on X11 shared-memory images): no GPU detour
  Texture,      // a streaming texture of SDL's renderer, locked and written directly
};

// The game's two windows on SDL and the way a finished frame reaches them: the fixed-size
// title window, and one play window that shows whichever play screen lies on top, full screen
// on the title's display or, at the player's choice, in a resizable window. Both are shown at
// an integer scale with nearest-neighbour filtering; sizes here are logical (game) pixels
// unless they say otherwise.
//
// At scale 1 a play frame is drawn straight into the window's framebuffer or the locked
// texture, so presenting copies nothing of ours. At a larger scale the frame is drawn at the
// logical size: on X11 straight into a shared image too, which the X server enlarges into the
// window; elsewhere into memory the play window keeps while it is shown, enlarged in the one
// copy to the window.
class SdlVideo {
 public:
  // Reads the displays and decides the present path and the desktop's scale factor; creates
  // no window yet. `fullScreen` is how the play window first opens; with `verbose` the path
  // taken, and why, is said on standard error.
  explicit SdlVideo(bool fullScreen = true, bool verbose = false);
  ~SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;

  // The title window, created at its first show with the given client size and placed fully
  // on its screen.
  void ShowTitle(const std::string& caption, int width, int height);
  void HideTitle();
  std::uint32_t TitleWindowId() const;
  // A position in the title window's pixels, in its logical client pixels.
  render::Point TitleLogical(int windowX, int windowY) const;
  void PresentTitle(const render::FrameSurface& surface);

  // Creates the play window hidden, ahead of its first show, so that the show costs little; the
  // memory its frames are drawn in is made only as it is shown.
  void PreparePlay();
  // Shows the play window on the display that holds the title window, with the memory its
  // frames are drawn in, made and touched as it is shown (the first frame is due an interval
  // later) and let go of again as it is hidden.
  void ShowPlay();
  void HidePlay();
  int PlayWidth() const { return play_.width; }
  int PlayHeight() const { return play_.height; }
  std::uint32_t PlayWindowId() const;
  // A position in the play window's pixels, in its logical client pixels.
  render::Point PlayLogical(int windowX, int windowY) const;
  // The play window's client origin on the screen, in screen pixels.
  render::Point PlayOrigin() const;

  // The memory the next play frame can be drawn in place, if the path allows it at this
  // scale; it stays valid until the frame is presented or ended.
  std::optional<render::PixelTarget> BeginPlayFrame();
  // Shows a finished play frame; false when it did not reach the screen (the window changed
  // size while it was drawn, or it is hidden).
  bool PresentPlay(const render::FrameSurface& surface);
  // Ends a frame begun in place that was not presented (its screen no longer lies on top).
  void EndPlayFrame();
  // What a play screen shows until it paints its first frame.
  void PresentPlayBlack();
  // Waits until the window system has taken every play frame handed to it, so that the last
  // one may be drawn on in place (a paused picture) without a half-drawn one reaching the
  // screen.
  void SettlePlay();

  // Full screen on the display, or a resizable window on it (two thirds of the display,
  // centred, at first); the new size reaches the game through PlayResized.
  void ToggleFullScreen();
  void SetFullScreen(bool fullScreen) {
    if (fullScreen != fullScreen_) ToggleFullScreen();
  }
  bool FullScreen() const { return fullScreen_; }
  // Reads the play window's size after the window system changed it; true when its logical
  // client size is now different.
  bool PlayResized();

 private:
  struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0, textureHeight = 0;
    int scale = 1;
    int width = 0, height = 0;  // logical client size
    int display = 0;
    bool locked = false;  // the texture holds a frame being drawn in place
    // The window memory that the last frame drawn in place went into (the framebuffer's
    // pixels or the texture's), as long as it may still hold the frame surface's picture.
    void* buffer = nullptr;
    SDL_Surface* bufferSurface = nullptr;
    SDL_Texture* bufferTexture = nullptr;
  };

  void Announce(const char* how);
  void Create(Window& w, const std::string& caption, const Rect& area, bool resizable,
              bool borderless);
  bool DecidePathFor(Window& w);
  bool RendererIsHardware(SDL_Renderer* renderer);
  static void Destroy(Window& w);
  static void ReadLogicalSize(Window& w);
  bool EnsureTexture(Window& w);
  bool Upload(Window& w, const render::FrameSurface& surface);
#if !defined(_WIN32)
  bool UploadShm(const render::FrameSurface& surface);
#endif
  void PrepareFrames();
  void ReleaseFrames();
  render::PixelTarget LogicalFrame();
  Rect PlayDisplayBounds(int display) const;
  Frame PlayFrame() const;
  int TitleDisplay() const;
  void PlacePlay(bool shown);
  void MoveToTitleDisplay();

  PresentPath path_ = PresentPath::Framebuffer;
  std::string pathReason_;
  bool keepPath_ = false;  // by TALVEK_PRESENT, or as the only path the window allows
  bool verbose_ = false;
  bool announced_ = false;
  int desktopFactor_ = 0;
  Window title_;
  Window play_;
#if !defined(_WIN32)
  // The play window's framebuffer on X11, presented without waiting for the server.
  std::unique_ptr<ShmPresenter> shm_;
#endif
  std::vector<render::Pixel> logical_;  // where a frame is drawn at a scale above 1
  bool playShown_ = false;
  bool playJustShown_ = false;  // shown, and nothing presented in it since
  bool fullScreen_ = true;
  std::optional<Rect> windowedArea_;  // where the player last had the window
};

}  // namespace talvek::sdl
