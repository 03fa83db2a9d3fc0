// Paints the whole screen once in a desktop's plain colour, as a session does before any
// program starts. Xvfb keeps its screen in memory that nothing has written yet, so whichever
// window first covers much of it pays for the pages the kernel maps in on the first write:
// about 12 ms for a window that covers a 3840 x 2160 screen, a cost no desktop's screen has.
// Usage: paint_desktop  (on the display DISPLAY names)
#include <X11/Xlib.h>

#include <cstdio>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "paint_desktop: no X display\n");
    return 1;
  }
  const ::Window root = DefaultRootWindow(display);
  XColor colour{};
  colour.red = 0x2000;
  colour.green = 0x3000;
  colour.blue = 0x4000;
  XAllocColor(display, DefaultColormap(display, DefaultScreen(display)), &colour);
  XSetWindowBackground(display, root, colour.pixel);
  XClearWindow(display, root);
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}
