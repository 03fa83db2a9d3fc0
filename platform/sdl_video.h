#pragma once

#include <cstdint>
#include <string>

#include "render/frame_surface.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace talvek::platform {

// The game's two windows on SDL and the way a finished frame reaches them: the fixed-size
// title window, and one borderless full-screen play window that shows whichever play screen
// lies on top. Both are shown at an integer scale with nearest-neighbour filtering; sizes
// here are logical (game) pixels.
class SdlVideo {
 public:
  // Reads the display and decides the scale; creates no window yet.
  SdlVideo();
  ~SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;

  int Scale() const { return scale_; }

  // The title window, created at its first show with the given client size.
  void ShowTitle(const std::string& caption, int width, int height);
  void HideTitle();
  std::uint32_t TitleWindowId() const;
  // A window position on the title window in its logical client pixels.
  render::Point TitleLogical(int windowX, int windowY) const;
  void PresentTitle(const render::FrameSurface& surface);

  // The play window, created at its first show; its logical client size is then known.
  void ShowPlay();
  void HidePlay();
  bool PlayShown() const { return playShown_; }
  int PlayWidth() const { return play_.width; }
  int PlayHeight() const { return play_.height; }
  std::uint32_t PlayWindowId() const;
  void PresentPlay(const render::FrameSurface& surface);
  // What a play screen shows until it paints its first frame.
  void PresentPlayBlack();

 private:
  struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // logical client size
  };

  void Create(Window& w, const std::string& caption, int width, int height, bool fullScreen);
  static void Destroy(Window& w);
  static void Upload(Window& w, const render::FrameSurface& surface);

  int scale_ = 1;
  Window title_;
  Window play_;
  bool playShown_ = false;
};

}  // namespace talvek::platform
