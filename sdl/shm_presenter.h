#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "render/frame_surface.h"

struct SDL_Window;

namespace talvek::sdl {

// Frames shown in an X11 window through MIT-SHM images, without waiting for the X server: a
// frame is drawn into an image the server is not reading, handed over with a request that asks
// for a completion event, and the loop goes on while the server copies it. A frame for a
// larger scale stays at its own size: the server enlarges it into the window (RENDER, nearest
// filtering), so no image of ours is as large as a big display. An image is drawn
// into again only once the server has said it is done with it, so no frame is shown half drawn.
//
// One image serves while the server keeps up, as it does unless the machine is very busy: the
// next frame is drawn into the image shown last once the server has read it. A second image is
// made only for a frame that finds the server still reading the first, and let go of again once
// frames have gone without it for a while. The image last handed over keeps its memory until
// another has been handed over, so that a frame surface that still holds it (a paused picture,
// shown again without being drawn twice) never loses it.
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

  // Where a compositing manager runs, the server makes the window a pixmap of its own as it is
  // shown, which it serves fastest from memory it has used already: readies that memory, for a
  // window of width x height pixels, so that the show of the window costs little. Call while
  // the window is hidden; the server keeps the memory for its own later use.
  void PrepareShow(int width, int height);
  // Makes the image for frames of width x height pixels shown at the given scale, where there
  // is none, and has its memory mapped in, and so the server its own for enlarging them, so
  // that the first frame costs no more than the later ones; true when it made one.
  bool Prepare(int width, int height, int scale = 1);
  // Lets go of every image, once the server has read them, and of the server's memory for
  // enlarging them; the window keeps what it shows.
  void Release();
  // The image the next frame is drawn into, width x height pixels, which the server is not
  // reading: the one handed over last where the server has read it and it has that size, else
  // another (waits for the server if both are in use). Its memory stays valid until another
  // image has been handed over after it.
  std::optional<render::PixelTarget> Acquire(int width, int height);
  // Fills the window's top-left width x height pixels black, without an image.
  void ShowBlack(int width, int height);
  // Whether `pixels` is the start of one of the images.
  bool Owns(const void* pixels) const;
  // Whether the server can show frames enlarged (it has RENDER).
  bool Scales() const;
  // Hands the image that starts at `pixels` to the server for the window, without waiting
  // for the copy, and has the server show it enlarged by an integer scale with nearest
  // filtering where the scale is above 1; false when `pixels` is none of the images, or the
  // server cannot enlarge.
  bool Show(const void* pixels, int scale = 1);
  // Waits until the server has read every image handed to it and done every other request
  // sent to it (a ShowBlack's among them): afterwards any image may be written to, and what the
  // window shows is what was last handed over.
  void AwaitIdle();
  // How many images are made: for tests and benchmarks, which look at what is held.
  int Images() const;

 private:
  struct Connection;
  struct Image;
  explicit ShmPresenter(std::unique_ptr<Connection> connection);
  void Drain(bool wait);
  void AwaitImage(const Image& image);
  bool Make(Image& image, int width, int height);
  void Free(Image& image);
  int Choose(int width, int height);
  void Stage(int width, int height, int scale);
  void LetGoOfSpare(int chosen);

  std::unique_ptr<Connection> x_;
  std::unique_ptr<Image[]> images_;
  int front_ = -1;              // the image handed over last
  std::uint64_t acquired_ = 0;  // frames acquired so far
};

}  // namespace talvek::sdl
