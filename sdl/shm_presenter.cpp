#include "sdl/shm_presenter.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>

namespace talvek::sdl {

namespace {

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
  ~Connection() {
    if (gc) XFreeGC(display, gc);
    if (display) XCloseDisplay(display);
  }
};

struct ShmPresenter::Image {
  XImage* image = nullptr;
  XShmSegmentInfo segment{};
  int width = 0, height = 0;
  bool busy = false;   // handed to the server, which has not said it is done
  bool black = false;  // all black, as made, and not handed out to be drawn into since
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
  // first shown: cheaper than a black frame, and the server need not copy one before it
  // serves the next request.
  XSetWindowBackground(x->display, x->window, BlackPixel(x->display, DefaultScreen(x->display)));
  std::unique_ptr<ShmPresenter> presenter(new ShmPresenter(std::move(x)));
  // A first small image shows whether the server shares memory with this process at all.
  if (!presenter->Make(presenter->images_[0], 1, 1)) return nullptr;
  return presenter;
}

ShmPresenter::ShmPresenter(std::unique_ptr<Connection> connection)
    : x_(std::move(connection)), images_(std::make_unique<Image[]>(2)) {}

ShmPresenter::~ShmPresenter() {
  for (int i = 0; i < 2; ++i) Free(images_[i]);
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
  XShmDetach(x_->display, &image.segment);
  XSync(x_->display, False);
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
    for (int i = 0; i < 2; ++i)
      if (images_[i].image && images_[i].segment.shmseg == done.shmseg) images_[i].busy = false;
  } while (XPending(x_->display) > 0);
}

void ShmPresenter::AwaitImage(const Image& image) {
  while (image.busy) Drain(true);
}

void ShmPresenter::Prepare(int width, int height) {
  const Pixmap scratch =
      XCreatePixmap(x_->display, x_->window, static_cast<unsigned>(width),
                    static_cast<unsigned>(height), static_cast<unsigned>(x_->depth));
  for (int i = 0; i < 2; ++i) {
    Image& image = images_[i];
    if (!Make(image, width, height)) continue;
    std::memset(
        image.image->data, 0,
        static_cast<std::size_t>(image.image->bytes_per_line) * static_cast<std::size_t>(height));
    image.black = true;
    XShmPutImage(x_->display, scratch, x_->gc, image.image, 0, 0, 0, 0,
                 static_cast<unsigned>(width), static_cast<unsigned>(height), False);
  }
  XFreePixmap(x_->display, scratch);
  XSync(x_->display, False);
}

std::optional<render::PixelTarget> ShmPresenter::Acquire(int width, int height) {
  Drain(false);
  Image& image = images_[front_ == 0 ? 1 : 0];
  if (image.width != width || image.height != height || !image.image) {
    if (!Make(image, width, height)) return std::nullopt;
  } else {
    AwaitImage(image);
  }
  image.black = false;
  return render::PixelTarget{reinterpret_cast<render::Pixel*>(image.image->data),
                             image.image->bytes_per_line / 4, width, height};
}

bool ShmPresenter::ShowBlack(int width, int height) {
  Drain(false);
  Image& image = images_[front_ == 0 ? 1 : 0];
  if (!image.black || image.width != width || image.height != height) {
    const auto target = Acquire(width, height);
    if (!target) return false;
    for (int y = 0; y < height; ++y)
      std::memset(target->pixels + static_cast<std::ptrdiff_t>(y) * target->pitch, 0,
                  static_cast<std::size_t>(width) * sizeof(render::Pixel));
    image.black = true;
  }
  return Show(image.image->data);
}

bool ShmPresenter::Owns(const void* pixels) const {
  for (int i = 0; i < 2; ++i)
    if (images_[i].image && images_[i].image->data == pixels) return true;
  return false;
}

bool ShmPresenter::Show(const void* pixels) {
  for (int i = 0; i < 2; ++i) {
    Image& image = images_[i];
    if (!image.image || image.image->data != pixels) continue;
    // Shown again while the server still reads it: the server reads one copy at a time.
    AwaitImage(image);
    XShmPutImage(x_->display, x_->window, x_->gc, image.image, 0, 0, 0, 0,
                 static_cast<unsigned>(image.width), static_cast<unsigned>(image.height), True);
    XFlush(x_->display);
    image.busy = true;
    front_ = i;
    return true;
  }
  return false;
}

void ShmPresenter::AwaitIdle() {
  for (int i = 0; i < 2; ++i) AwaitImage(images_[i]);
}

}  // namespace talvek::sdl
