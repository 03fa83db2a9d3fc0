// The floor for presenting a frame on X: every period, a memset and a memcpy of a whole
// window-sized frame into a shared-memory image, then XShmPutImage and XSync, in a window
// that covers the screen. Run beside the game under the same conditions, it shows what the
// cheapest X client costs and how well it keeps its pace.
// Usage: present_floor SECONDS PERIOD_MS  (prints its window id, then runs)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

long long NowNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
}

void SleepUntil(long long ns) {
  const timespec due{static_cast<time_t>(ns / 1'000'000'000LL),
                     static_cast<long>(ns % 1'000'000'000LL)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr) != 0) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: present_floor SECONDS PERIOD_MS\n");
    return 2;
  }
  const double seconds = std::atof(argv[1]);
  const long long periodNs = static_cast<long long>(std::atof(argv[2]) * 1e6);
  Display* display = XOpenDisplay(nullptr);
  if (!display || !XShmQueryExtension(display)) {
    std::fprintf(stderr, "present_floor: no X display with MIT-SHM\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  const unsigned width = static_cast<unsigned>(DisplayWidth(display, screen));
  const unsigned height = static_cast<unsigned>(DisplayHeight(display, screen));
  const Window window =
      XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, width, height, 0, 0, 0);
  XMapRaised(display, window);
  const GC gc = XCreateGC(display, window, 0, nullptr);
  XShmSegmentInfo segment{};
  XImage* image = XShmCreateImage(display, DefaultVisual(display, screen),
                                  static_cast<unsigned>(DefaultDepth(display, screen)), ZPixmap,
                                  nullptr, &segment, width, height);
  const std::size_t bytes = static_cast<std::size_t>(image->bytes_per_line) * height;
  segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
  segment.readOnly = False;
  XShmAttach(display, &segment);
  XSync(display, False);
  shmctl(segment.shmid, IPC_RMID, nullptr);
  std::vector<char> frame(bytes, 0x40);
  std::printf("0x%lx\n", window);
  std::fflush(stdout);

  const long long start = NowNs();
  const long long end = start + static_cast<long long>(seconds * 1e9);
  for (long long due = start + periodNs; due < end; due += periodNs) {
    SleepUntil(due);
    std::memset(image->data, 0xff, bytes);
    std::memcpy(image->data, frame.data(), bytes);
    XShmPutImage(display, window, gc, image, 0, 0, 0, 0, width, height, False);
    XSync(display, False);
    // Like a desktop timer, a late period is not caught up in a burst.
    if (NowNs() > due + periodNs) due = NowNs() - periodNs;
  }
  XShmDetach(display, &segment);
  XCloseDisplay(display);
  shmdt(segment.shmaddr);
  return 0;
}
