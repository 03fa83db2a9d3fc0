#pragma once

#include <memory>
#include <optional>

#include "render/frame_surface.h"

struct SDL_Window;

namespace talvek::sdl {

// Frames shown in an X11 window through two MIT-SHM images, without waiting for the X server:
// a frame is drawn into the image the server is not reading, handed over with a request that
// asks for a completion event, and the loop goes on while the server copies it. An image is
// drawn into again only once the server has said it is done with it, so no frame is shown half
// drawn; the image last handed over keeps its picture until the next frame is handed over, so
// it can be shown again (a paused picture) without being drawn twice.
//
// The images travel on a connection of their own to the window's X server, so that their
// completion events never pass through SDL's event queue.
class ShmPresenter {
 public:
  // A presenter for the window, or none where it is not on X11 or the server offers no
  // shared memory in a 32-bit XRGB format (a remote display); the caller then presents
  // another way.
  static std::unique_ptr<ShmPresenter> Open(SDL_Window* window);
  ~ShmPresenter();
  ShmPresenter(const ShmPresenter&) = delete;
  ShmPresenter& operator=(const ShmPresenter&) = delete;

  // Makes both images for a window of width x height pixels, black, and has the server read
  // each once, so that the first frames cost no more than the later ones.
  void Prepare(int width, int height);
  // The image the next frame is drawn into, width x height pixels: never the one handed over
  // last, and never one the server still reads (waits for the server if both are in use).
  // Its memory stays valid until the one after the next Acquire.
  std::optional<render::PixelTarget> Acquire(int width, int height);
  // Shows a black frame of width x height pixels, made black only if it is not so already.
  bool ShowBlack(int width, int height);
  // Whether `pixels` is the start of one of the images.
  bool Owns(const void* pixels) const;
  // Hands the image that starts at `pixels` to the server for the window, without waiting
  // for the copy; false when `pixels` is none of the images.
  bool Show(const void* pixels);
  // Waits until the server has read every image handed to it: afterwards either may be
  // written to.
  void AwaitIdle();

 private:
  struct Connection;
  struct Image;
  explicit ShmPresenter(std::unique_ptr<Connection> connection);
  void Drain(bool wait);
  void AwaitImage(const Image& image);
  bool Make(Image& image, int width, int height);
  void Free(Image& image);

  std::unique_ptr<Connection> x_;
  std::unique_ptr<Image[]> images_;
  int front_ = -1;  // the image handed over last
};

}  // namespace talvek::sdl
