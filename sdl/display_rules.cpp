/*
 * Turns display sizes and desktop settings into scale factors and window rectangles, and
 * recognises software renderers by name. The functions keep no state: each result depends on the
 * arguments alone, and divisions are in whole numbers, rounding toward zero.
 */
#include "sdl/display_rules.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace talvek::sdl {

namespace {

constexpr int kLeastWidth = 1920;
constexpr int kLeastHeight = 1080;
constexpr int kMaxFactor = 32;
constexpr int kBaseDpi = 96;

// A whole number of decimal digits and nothing else, or -1.
int ParseWhole(const char* text) {
  // Four digits at most, so the value cannot overflow an int.
  if (!text || !*text || std::strlen(text) > 4) return -1;
  int value = 0;
  for (const char* c = text; *c; ++c) {
    if (*c < '0' || *c > '9') return -1;
    value = value * 10 + (*c - '0');
  }
  return value;
}

}  // namespace

int DesktopScaleFactor(const char* gdkScale, int xftDpi) {
  const int gdk = ParseWhole(gdkScale);
  if (gdk >= 1 && gdk <= kMaxFactor) return gdk;
  // A dpi just short of a whole multiple (190 for 192) still counts as that multiple.
  const int fromDpi = xftDpi > 0 ? (xftDpi * 10 + kBaseDpi) / (kBaseDpi * 10) : 0;
  // 183 dpi is the least that gives 2, as (1830 + 96) / 960; 144 gives 1, which becomes 0.
  return fromDpi >= 2 ? std::min(fromDpi, kMaxFactor) : 0;
}

int PresentationScale(int displayWidth, int displayHeight, int desktopFactor) {
  if (desktopFactor >= 1) return desktopFactor;
  // 3840 x 2160 gives 2, 2560 x 1440 gives 1, and 1366 x 768 gives 0, raised to 1.
  return std::max(std::min(displayWidth / kLeastWidth, displayHeight / kLeastHeight), 1);
}

render::Point PlaceTitleWindow(const Rect& usable, int width, int height) {
  const int x = width <= usable.w ? usable.x + (usable.w - width) / 2 : usable.x;
  const int y =
      height <= usable.h ? usable.y + (usable.h - height) / 2 : usable.y + usable.h - height;
  return {x, y};
}

Rect WindowedPlayArea(const Rect& display, const Rect& usable, int scale, const Frame& frame) {
  const int frameW = frame.left + frame.right, frameH = frame.top + frame.bottom;
  // The floor of 1 keeps the limit positive when the frame is larger than the usable area.
  const int limitW = std::max(std::min(usable.w - frameW, usable.w * 9 / 10), 1);
  const int limitH = std::max(std::min(usable.h - frameH, usable.h * 9 / 10), 1);
  const int fullW = kFullPictureWidth * scale, fullH = kFullPictureHeight * scale;
  int w = 0, h = 0;
  if (fullW <= limitW && fullH <= limitH) {
    w = std::min(std::max(display.w * 2 / 3, fullW), limitW);
    h = std::min(std::max(display.h * 2 / 3, fullH), limitH);
  } else {
    // At scale 1, with 1280 x 720 usable and no frame, the limits are 1152 x 648: too small for
    // the full picture, but already 16:9, so they are used whole.
    w = std::min(limitW, limitH * 16 / 9);
    h = w * 9 / 16;
  }
  return {usable.x + frame.left + (usable.w - frameW - w) / 2,
          usable.y + frame.top + (usable.h - frameH - h) / 2, w, h};
}

bool SoftwareRasteriser(std::string_view glRenderer) {
  std::string lower(glRenderer);
  // tolower is undefined for a negative char, hence the unsigned parameter.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* name : {"llvmpipe", "softpipe", "swrast"})
    if (lower.find(name) != std::string::npos) return true;
  return false;
}

}  // namespace talvek::sdl
