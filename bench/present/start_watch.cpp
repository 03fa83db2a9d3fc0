// Times a click from outside the game: from the X server's time of the next mouse button
// press anywhere on the display to the first two pictures the server puts into one window,
// the black it paints as the window is shown and the first frame the game hands over. (That
// holds for the game's shared-memory path, which leaves the first black to the server, as on
// Xvfb; a path that presents a black frame of its own makes that the second picture.)
// Usage: start_watch WINDOW_ID SECONDS  (waits that long for the press; prints its findings)
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A raw press reaches every client that asks for them, whichever window takes the click.
bool WatchPresses(Display* display, int& opcode) {
  int event = 0, error = 0, major = 2, minor = 0;
  if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error) ||
      XIQueryVersion(display, &major, &minor) != Success)
    return false;
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(bits, XI_RawButtonPress);
  XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
  XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: start_watch WINDOW_ID SECONDS\n");
    return 2;
  }
  const auto window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
  const double seconds = std::atof(argv[2]);
  Display* display = XOpenDisplay(nullptr);
  int damageEvent = 0, damageError = 0, xinput = 0;
  if (!display || !XDamageQueryExtension(display, &damageEvent, &damageError) ||
      !WatchPresses(display, xinput)) {
    std::fprintf(stderr, "start_watch: no X display with the DAMAGE and XInput 2 extensions\n");
    return 1;
  }
  XDamageCreate(display, window, XDamageReportRawRectangles);
  XSync(display, False);
  std::puts("ready");
  std::fflush(stdout);
  long pressed = -1;
  std::vector<long> pictures;
  double end = NowMs() + seconds * 1000.0;
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  while (pictures.size() < 2 && NowMs() < end) {
    if (XPending(display) == 0) {
      poll(&connection, 1, static_cast<int>(end - NowMs()) + 1);
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == GenericEvent && event.xcookie.extension == xinput &&
        XGetEventData(display, &event.xcookie)) {
      if (event.xcookie.evtype == XI_RawButtonPress && pressed < 0) {
        pressed = static_cast<long>(static_cast<XIRawEvent*>(event.xcookie.data)->time);
        end = NowMs() + 1000.0;  // the pictures follow within a second or not at all
      }
      XFreeEventData(display, &event.xcookie);
      continue;
    }
    if (event.type != damageEvent + XDamageNotify || pressed < 0) continue;
    const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
    if (!damage.more) pictures.push_back(static_cast<long>(damage.timestamp));
  }
  XCloseDisplay(display);
  if (pressed < 0 || pictures.size() < 2) {
    std::printf("start_watch: %s\n", pressed < 0 ? "no click" : "no frame after the click");
    return 1;
  }
  std::printf(
      "from the click (server time): the window black after %ld ms, its first frame after %ld ms\n",
      pictures[0] - pressed, pictures[1] - pressed);
  return 0;
}
