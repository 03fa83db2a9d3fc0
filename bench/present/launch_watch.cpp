// Times a launch from outside the game: from the moment it starts the command to the title
// window's first frame, the instruction box's white at (200, 300) in a shown 404 x 536 window
// named "Talvek", read back from the X server every millisecond. The command is left running.
// Usage: launch_watch SECONDS COMMAND [ARGUMENT...]
//   prints "title's first frame after N ms (process P)"; fails when none comes within SECONDS
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

bool IsTitle(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable ||
      attributes.width != 404 || attributes.height != 536)
    return false;
  char* name = nullptr;
  const bool named = XFetchName(display, window, &name) && name && std::strcmp(name, "Talvek") == 0;
  if (name) XFree(name);
  return named;
}

// The title window anywhere in the tree (a window manager puts it in a frame), or 0.
Window FindTitle(Display* display, Window under) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i)
    found = IsTitle(display, children[i]) ? children[i] : FindTitle(display, children[i]);
  if (children) XFree(children);
  return found;
}

bool ShowsItsFirstFrame(Display* display, Window title) {
  XImage* image = XGetImage(display, title, 200, 300, 1, 1, AllPlanes, ZPixmap);
  if (!image) return false;
  const bool white = (XGetPixel(image, 0, 0) & 0xffffff) == 0xffffff;
  XDestroyImage(image);
  return white;
}

int IgnoreErrors(Display*, XErrorEvent*) {
  return 0;  // a window that went between the tree walk and the look at it
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: launch_watch SECONDS COMMAND [ARGUMENT...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "launch_watch: no display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreErrors);
  const double limitMs = std::atof(argv[1]) * 1e3;
  const double startMs = NowMs();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  while (NowMs() - startMs < limitMs) {
    const Window title = FindTitle(display, DefaultRootWindow(display));
    if (title && ShowsItsFirstFrame(display, title)) {
      std::printf("title's first frame after %.0f ms (process %d)\n", NowMs() - startMs,
                  static_cast<int>(child));
      return 0;
    }
    usleep(1000);
  }
  std::fprintf(stderr, "launch_watch: no title frame within %s s\n", argv[1]);
  return 1;
}
