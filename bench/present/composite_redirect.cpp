// A compositing manager as small as one can be, for bench/game_run.sh --compositor. It says it
// runs as every compositing manager does (the _NET_WM_CM_Sn selection), redirects every
// top-level window off screen, and copies each window that the server reports damaged to the
// screen, through the composite overlay window, with every window above it. The windows then
// draw into pixmaps that the server makes for them as they are mapped, and each frame costs the
// server one more copy: the two costs that a composited desktop adds to a game's.
// Usage: composite_redirect  (prints "ready" once the windows are redirected; runs until killed)
#include <X11/Xlib.h>
#include <X11/extensions/Xcomposite.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xrender.h>
#include <X11/extensions/shape.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

struct Client {
  Damage damage = 0;
  Picture picture = 0;
  int x = 0, y = 0;
  unsigned width = 0, height = 0;
  bool mapped = false;
};

class Compositor {
 public:
  explicit Compositor(Display* display) : display_(display), root_(DefaultRootWindow(display)) {}

  bool Start() {
    int event = 0, error = 0, major = 0, minor = 2;
    if (!XCompositeQueryExtension(display_, &event, &error) ||
        !XDamageQueryExtension(display_, &damageEvent_, &error) ||
        !XRenderQueryExtension(display_, &event, &error) ||
        !XFixesQueryVersion(display_, &major, &minor))
      return false;
    // The selection that tells clients a compositing manager runs (EWMH), held by a window of
    // its own.
    const ::Window owner = XCreateSimpleWindow(display_, root_, -1, -1, 1, 1, 0, 0, 0);
    const std::string selection = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display_));
    XSetSelectionOwner(display_, XInternAtom(display_, selection.c_str(), False), owner,
                       CurrentTime);
    XGrabServer(display_);
    XCompositeRedirectSubwindows(display_, root_, CompositeRedirectManual);
    XSelectInput(display_, root_, SubstructureNotifyMask);
    ::Window parent = 0, rootReturn = 0, *children = nullptr;
    unsigned count = 0;
    XQueryTree(display_, root_, &rootReturn, &parent, &children, &count);
    for (unsigned i = 0; i < count; ++i) Add(children[i]);
    if (children) XFree(children);
    XUngrabServer(display_);
    overlay_ = XCompositeGetOverlayWindow(display_, root_);
    // The overlay shows the picture but takes no input: clicks reach the windows under it.
    const XserverRegion none = XFixesCreateRegion(display_, nullptr, 0);
    XFixesSetWindowShapeRegion(display_, overlay_, ShapeInput, 0, 0, none);
    XFixesDestroyRegion(display_, none);
    screen_ = PictureOf(overlay_);
    XSync(display_, False);
    return true;
  }

  // Handles the events that have come and repaints what they damaged.
  void Serve() {
    bool damaged = false;
    do {
      XEvent event;
      XNextEvent(display_, &event);
      damaged = Handle(event) || damaged;
    } while (XPending(display_) > 0);
    if (damaged) Repaint();
  }

 private:
  Picture PictureOf(::Window window) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, window, &attributes);
    XRenderPictureAttributes inferiors{};
    inferiors.subwindow_mode = IncludeInferiors;
    return XRenderCreatePicture(display_, window,
                                XRenderFindVisualFormat(display_, attributes.visual),
                                CPSubwindowMode, &inferiors);
  }

  void Add(::Window window) {
    XWindowAttributes attributes{};
    if (window == overlay_ || !XGetWindowAttributes(display_, window, &attributes) ||
        attributes.c_class == InputOnly)
      return;
    Client& c = clients_[window];
    c.damage = XDamageCreate(display_, window, XDamageReportNonEmpty);
    c.picture = PictureOf(window);
    c.x = attributes.x;
    c.y = attributes.y;
    c.width = static_cast<unsigned>(attributes.width);
    c.height = static_cast<unsigned>(attributes.height);
    c.mapped = attributes.map_state == IsViewable;
  }

  Client* Find(::Window window) {
    const auto found = clients_.find(window);
    return found == clients_.end() ? nullptr : &found->second;
  }

  // True when the event damaged what the screen shows.
  bool Handle(const XEvent& event) {
    if (event.type == damageEvent_ + XDamageNotify) {
      const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
      XDamageSubtract(display_, damage.damage, None, None);
      return true;
    }
    switch (event.type) {
      case CreateNotify:
        Add(event.xcreatewindow.window);
        return false;
      case DestroyNotify:
        clients_.erase(event.xdestroywindow.window);
        return true;
      case MapNotify:
      case UnmapNotify:
        if (Client* c = Find(event.xany.window)) c->mapped = event.type == MapNotify;
        return true;
      case ConfigureNotify:
        if (Client* c = Find(event.xconfigure.window)) {
          c->x = event.xconfigure.x;
          c->y = event.xconfigure.y;
          c->width = static_cast<unsigned>(event.xconfigure.width);
          c->height = static_cast<unsigned>(event.xconfigure.height);
        }
        return true;
      default:
        return false;
    }
  }

  // Every mapped window, bottom to top, as the stacking order stands.
  void Repaint() {
    ::Window parent = 0, rootReturn = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, root_, &rootReturn, &parent, &children, &count)) return;
    for (unsigned i = 0; i < count; ++i) {
      const Client* c = Find(children[i]);
      if (!c || !c->mapped) continue;
      XRenderComposite(display_, PictOpSrc, c->picture, None, screen_, 0, 0, 0, 0, c->x, c->y,
                       c->width, c->height);
    }
    if (children) XFree(children);
    XFlush(display_);
  }

  Display* display_;
  ::Window root_;
  ::Window overlay_ = 0;
  Picture screen_ = 0;
  int damageEvent_ = 0;
  std::map<::Window, Client> clients_;
};

// A window that goes away between its event and our request is no fault of ours.
int IgnoreError(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "composite_redirect: no X display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreError);
  Compositor compositor(display);
  if (!compositor.Start()) {
    std::fprintf(stderr, "composite_redirect: no Composite, Damage, Render and XFixes\n");
    return 1;
  }
  std::puts("ready");
  std::fflush(stdout);
  for (;;) compositor.Serve();
}
