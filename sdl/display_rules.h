#pragma once

#include <string_view>

#include "render/frame_surface.h"

namespace talvek::sdl {

// A rectangle of screen pixels.
struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The desktop's own integer scale factor, where it announces one: GDK_SCALE as a whole number
// from 1 to 32; else the X resource Xft.dpi as a whole multiple of 96 from 2 on (many desktops
// write 96 whatever the display, so a factor of 1 there announces nothing, and a fractional
// desktop scale such as 144 dpi rounds down). 0 when none is announced. `gdkScale` may be
// null; `xftDpi` is 0 when the resource is not set.
int DesktopScaleFactor(const char* gdkScale, int xftDpi);

// The integer factor at which the game is shown on a display: the desktop's factor where it
// announces one (0 when it does not), else the largest s for which the display divided by s is
// still at least 1920 x 1080; never below 1.
int PresentationScale(int displayWidth, int displayHeight, int desktopFactor);

// The title window's top-left corner on its screen's usable area, for a window of that size:
// centred where it fits. Where it does not, it lies against the left edge, and against the
// bottom edge so that Start and Exit, at the foot of the window, stay on the screen.
render::Point PlaceTitleWindow(const Rect& usable, int width, int height);

// The smallest play window that shows the whole picture, in game pixels.
inline constexpr int kFullPictureWidth = 1366;
inline constexpr int kFullPictureHeight = 768;

// The sides of the frame that a window manager puts around a window's client area, in pixels.
struct Frame {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The play window's client area when it is not full screen: two thirds of the display each
// way, or the smallest full picture (at the presentation scale) where that is larger. It
// stays within the usable area less the window's frame, and within nine tenths of the usable
// area each way, so that leaving full screen always shows a window; where the full picture
// does not fit so, the largest 16:9 area that does. Centred on the usable area, frame and all.
Rect WindowedPlayArea(const Rect& display, const Rect& usable, int scale, const Frame& frame);

// Whether an OpenGL renderer string names one of Mesa's software rasterisers (llvmpipe,
// softpipe, swrast), in any case.
bool SoftwareRasteriser(std::string_view glRenderer);

}  // namespace talvek::sdl
