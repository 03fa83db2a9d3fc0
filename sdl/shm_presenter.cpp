#include "sdl/shm_presenter.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>

#include <cstring>
#include <string>

namespace talvek::sdl {

namespace {

constexpr int kImages = 2;
// A second image is let go of once this many frames in a row have gone without it: 3 s of
// battle.
constexpr std::uint64_t kSpareKept = 100;

// Attaching a segment fails with an X error where the server cannot reach this machine's
// shared memory; Xlib reports errors through one handler per process, taken only around the
// attach.
bool attachFailed = false;

int NoteAttachError(Display*, XErrorEvent*) {
  attachFailed = true;
  return 0;
}

}  // namespace

struct ShmPresenter::Connection {
  Display* display = nullptr;
  ::Window window = 0;
  GC gc = nullptr;
  Visual* visual = nullptr;
  int depth = 0;
  int completion = 0;  // the event type of a finished XShmPutImage
  // The window as RENDER draws into it; none where the server has no RENDER.
  Picture windowPicture = 0;
  // Where a frame to be enlarged goes first: a pixmap of the frame's size, drawn into the
  // window enlarged with nearest filtering.
  Pixmap stage = 0;
  Picture stagePicture = 0;
  int stageWidth = 0, stageHeight = 0, stageScale = 0;
  ~Connection() {
    if (stagePicture) XRenderFreePicture(display, stagePicture);
    if (stage) XFreePixmap(display, stage);
    if (windowPicture) XRenderFreePicture(display, windowPicture);
    if (gc) XFreeGC(display, gc);
    if (display) XCloseDisplay(display);
  }
};

struct ShmPresenter::Image {
  XImage* image = nullptr;
  XShmSegmentInfo segment{};
  int width = 0, height = 0;
  bool busy = false;          // handed to the server, which has not said it is done
  std::uint64_t lastUse = 0;  // the frame it was last acquired for
};

std::unique_ptr<ShmPresenter> ShmPresenter::Open(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  auto x = std::make_unique<Connection>();
  x->display = XOpenDisplay(DisplayString(info.info.x11.display));
  if (!x->display || !XShmQueryExtension(x->display)) return nullptr;
  x->window = info.info.x11.window;
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(x->display, x->window, &attributes)) return nullptr;
  const Visual* v = attributes.visual;
  if (v->red_mask != 0xff0000 || v->green_mask != 0xff00 || v->blue_mask != 0xff ||
      ImageByteOrder(x->display) != LSBFirst)
    return nullptr;
  x->visual = attributes.visual;
  x->depth = attributes.depth;
  x->completion = XShmGetEventBase(x->display) + ShmCompletion;
  x->gc = XCreateGC(x->display, x->window, 0, nullptr);
  // The server paints the window black itself where no frame has been put yet, as when it is
  // first shown, and fills it black on request: no image of ours holds a black frame.
  const unsigned long black = BlackPixel(x->display, DefaultScreen(x->display));
  XSetWindowBackground(x->display, x->window, black);
  XSetForeground(x->display, x->gc, black);
  int renderEvent = 0, renderError = 0;
  if (XRenderQueryExtension(x->display, &renderEvent, &renderError)) {
    if (XRenderPictFormat* format = XRenderFindVisualFormat(x->display, x->visual))
      x->windowPicture = XRenderCreatePicture(x->display, x->window, format, 0, nullptr);
  }
  std::unique_ptr<ShmPresenter> presenter(new ShmPresenter(std::move(x)));
  // A first small image shows whether the server shares memory with this process at all.
  if (!presenter->Make(presenter->images_[0], 1, 1)) return nullptr;
  presenter->Free(presenter->images_[0]);
  return presenter;
}

ShmPresenter::ShmPresenter(std::unique_ptr<Connection> connection)
    : x_(std::move(connection)), images_(std::make_unique<Image[]>(kImages)) {}

ShmPresenter::~ShmPresenter() {
  Release();
}

bool ShmPresenter::Make(Image& image, int width, int height) {
  Free(image);
  if (width <= 0 || height <= 0) return false;
  XImage* made =
      XShmCreateImage(x_->display, x_->visual, static_cast<unsigned>(x_->depth), ZPixmap, nullptr,
                      &image.segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (!made) return false;
  if (made->bits_per_pixel != 32) {
    XDestroyImage(made);
    return false;
  }
  const auto bytes =
      static_cast<std::size_t>(made->bytes_per_line) * static_cast<std::size_t>(height);
  image.segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (image.segment.shmid < 0) {
    XDestroyImage(made);
    return false;
  }
  void* memory = shmat(image.segment.shmid, nullptr, 0);
  if (memory == reinterpret_cast<void*>(-1)) {
    shmctl(image.segment.shmid, IPC_RMID, nullptr);
    XDestroyImage(made);
    return false;
  }
  image.segment.shmaddr = made->data = static_cast<char*>(memory);
  image.segment.readOnly = False;
  attachFailed = false;
  XErrorHandler previous = XSetErrorHandler(NoteAttachError);
  const bool attached = XShmAttach(x_->display, &image.segment) != 0;
  XSync(x_->display, False);
  XSetErrorHandler(previous);
  // Once both ends are attached the segment goes away with the last of them.
  shmctl(image.segment.shmid, IPC_RMID, nullptr);
  if (!attached || attachFailed) {
    made->data = nullptr;
    XDestroyImage(made);
    shmdt(memory);
    image = Image{};
    return false;
  }
  image.image = made;
  image.width = width;
  image.height = height;
  return true;
}

void ShmPresenter::Free(Image& image) {
  if (!image.image) return;
  AwaitImage(image);
  // The server holds the segment until it has taken the detach, and reads nothing of it after
  // the last completion; no need to wait for it here.
  XShmDetach(x_->display, &image.segment);
  XFlush(x_->display);
  image.image->data = nullptr;  // the segment is ours to release
  XDestroyImage(image.image);
  shmdt(image.segment.shmaddr);
  image = Image{};
}

// Takes the completion events that have arrived, or, with wait, at least one.
void ShmPresenter::Drain(bool wait) {
  if (!wait && XPending(x_->display) == 0) return;
  do {
    XEvent event;
    XNextEvent(x_->display, &event);
    if (event.type != x_->completion) continue;
    const auto& done = reinterpret_cast<const XShmCompletionEvent&>(event);
    for (int i = 0; i < kImages; ++i)
      if (images_[i].image && images_[i].segment.shmseg == done.shmseg) images_[i].busy = false;
  } while (XPending(x_->display) > 0);
}

void ShmPresenter::AwaitImage(const Image& image) {
  while (image.busy) Drain(true);
}

bool ShmPresenter::Prepare(int width, int height, int scale) {
  Image& image = images_[0];
  if (Images() > 0 || !Make(image, width, height)) return false;
  // The kernel maps the pages in, zeroed, on their first write: here rather than in the first
  // frame, and in one call where it can.
  const auto bytes =
      static_cast<std::size_t>(image.image->bytes_per_line) * static_cast<std::size_t>(height);
  if (madvise(image.image->data, bytes, MADV_POPULATE_WRITE) != 0)
    std::memset(image.image->data, 0, bytes);
  // The server maps the image in on its first read, and the stage on its first write: both now,
  // by one put of the black image where no window shows it (the window is black already).
  const auto w = static_cast<unsigned>(width), h = static_cast<unsigned>(height);
  if (scale > 1 && Scales()) {
    Stage(width, height, scale);
    XShmPutImage(x_->display, x_->stage, x_->gc, image.image, 0, 0, 0, 0, w, h, True);
  } else {
    const Pixmap scratch =
        XCreatePixmap(x_->display, x_->window, w, h, static_cast<unsigned>(x_->depth));
    XShmPutImage(x_->display, scratch, x_->gc, image.image, 0, 0, 0, 0, w, h, True);
    XFreePixmap(x_->display, scratch);
  }
  XFlush(x_->display);
  image.busy = true;
  return true;
}

// The server's allocator hands out the memory of a pixmap it has freed only from the second
// pixmap of that size on: the first one's release merely teaches it the size.
void ShmPresenter::PrepareShow(int width, int height) {
  Connection& x = *x_;
  const std::string selection = "_NET_WM_CM_S" + std::to_string(DefaultScreen(x.display));
  if (XGetSelectionOwner(x.display, XInternAtom(x.display, selection.c_str(), False)) == None)
    return;
  for (int i = 0; i < 2; ++i) {
    const Pixmap scratch =
        XCreatePixmap(x.display, x.window, static_cast<unsigned>(width),
                      static_cast<unsigned>(height), static_cast<unsigned>(x.depth));
    XFillRectangle(x.display, scratch, x.gc, 0, 0, static_cast<unsigned>(width),
                   static_cast<unsigned>(height));
    XFreePixmap(x.display, scratch);
  }
  XFlush(x.display);
}

void ShmPresenter::Release() {
  for (int i = 0; i < kImages; ++i) Free(images_[i]);
  front_ = -1;
  Connection& x = *x_;
  if (!x.stage) return;
  XRenderFreePicture(x.display, x.stagePicture);
  XFreePixmap(x.display, x.stage);
  XFlush(x.display);
  x.stage = 0;
  x.stagePicture = 0;
}

int ShmPresenter::Choose(int width, int height) {
  Drain(false);
  const auto fits = [&](const Image& image) {
    return image.image && image.width == width && image.height == height;
  };
  if (front_ >= 0 && fits(images_[front_]) && !images_[front_].busy) return front_;
  // The server still reads the image shown last, or it has another size, which it keeps while
  // a frame surface may still hold it.
  const int other = front_ == 0 ? 1 : 0;
  Image& image = images_[other];
  if (fits(image)) {
    AwaitImage(image);
  } else if (!Make(image, width, height)) {
    return -1;
  }
  return other;
}

// An image that is neither the one chosen nor the one shown last is a spare, kept only while
// frames still need it.
void ShmPresenter::LetGoOfSpare(int chosen) {
  const Image& used = images_[chosen];
  for (int i = 0; i < kImages; ++i) {
    Image& image = images_[i];
    if (i == chosen || i == front_ || !image.image || image.busy) continue;
    const bool otherSize = image.width != used.width || image.height != used.height;
    if (otherSize || acquired_ - image.lastUse > kSpareKept) Free(image);
  }
}

std::optional<render::PixelTarget> ShmPresenter::Acquire(int width, int height) {
  const int chosen = Choose(width, height);
  if (chosen < 0) return std::nullopt;
  Image& image = images_[chosen];
  image.lastUse = ++acquired_;
  LetGoOfSpare(chosen);
  return render::PixelTarget{reinterpret_cast<render::Pixel*>(image.image->data),
                             image.image->bytes_per_line / 4, width, height};
}

void ShmPresenter::ShowBlack(int width, int height) {
  XFillRectangle(x_->display, x_->window, x_->gc, 0, 0, static_cast<unsigned>(width),
                 static_cast<unsigned>(height));
  XFlush(x_->display);
}

bool ShmPresenter::Owns(const void* pixels) const {
  for (int i = 0; i < kImages; ++i)
    if (images_[i].image && images_[i].image->data == pixels) return true;
  return false;
}

bool ShmPresenter::Scales() const {
  return x_->windowPicture != 0;
}

// The stage for frames of width x height pixels shown at the given scale.
void ShmPresenter::Stage(int width, int height, int scale) {
  Connection& x = *x_;
  if (x.stage && (x.stageWidth != width || x.stageHeight != height)) {
    XRenderFreePicture(x.display, x.stagePicture);
    XFreePixmap(x.display, x.stage);
    x.stage = 0;
  }
  if (!x.stage) {
    x.stage = XCreatePixmap(x.display, x.window, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), static_cast<unsigned>(x.depth));
    XRenderPictFormat* format = XRenderFindVisualFormat(x.display, x.visual);
    x.stagePicture = XRenderCreatePicture(x.display, x.stage, format, 0, nullptr);
    XRenderSetPictureFilter(x.display, x.stagePicture, FilterNearest, nullptr, 0);
    x.stageWidth = width;
    x.stageHeight = height;
    x.stageScale = 0;
  }
  if (x.stageScale != scale) {
    // The window's pixel (x, y) shows the frame's (x / scale, y / scale).
    const XFixed step = XDoubleToFixed(1.0 / scale);
    XTransform enlarge{{{step, 0, 0}, {0, step, 0}, {0, 0, XDoubleToFixed(1)}}};
    XRenderSetPictureTransform(x.display, x.stagePicture, &enlarge);
    x.stageScale = scale;
  }
}

bool ShmPresenter::Show(const void* pixels, int scale) {
  if (scale > 1 && !Scales()) return false;
  for (int i = 0; i < kImages; ++i) {
    Image& image = images_[i];
    if (!image.image || image.image->data != pixels) continue;
    // Shown again while the server still reads it: the server reads one copy at a time.
    AwaitImage(image);
    const auto width = static_cast<unsigned>(image.width);
    const auto height = static_cast<unsigned>(image.height);
    if (scale == 1) {
      XShmPutImage(x_->display, x_->window, x_->gc, image.image, 0, 0, 0, 0, width, height, True);
    } else {
      Stage(image.width, image.height, scale);
      XShmPutImage(x_->display, x_->stage, x_->gc, image.image, 0, 0, 0, 0, width, height, True);
      XRenderComposite(x_->display, PictOpSrc, x_->stagePicture, None, x_->windowPicture, 0, 0, 0,
                       0, 0, 0, width * static_cast<unsigned>(scale),
                       height * static_cast<unsigned>(scale));
    }
    XFlush(x_->display);
    image.busy = true;
    front_ = i;
    return true;
  }
  return false;
}

void ShmPresenter::AwaitIdle() {
  for (int i = 0; i < kImages; ++i) AwaitImage(images_[i]);
  XSync(x_->display, False);
}

int ShmPresenter::Images() const {
  int made = 0;
  for (int i = 0; i < kImages; ++i) made += images_[i].image ? 1 : 0;
  return made;
}

}  // namespace talvek::sdl
