/*
 * Draws the small shapes that dialog controls share, all built from filled rectangles whose right
 * and bottom edges are exclusive, and steps through UTF-8 text by whole code points.
 */
#include "platform/widgets/control_paint.h"

#include "platform/widgets/dialog.h"

namespace talvek::platform::paint {

namespace sc = system_colour;
using render::FrameSurface;

namespace {
void HLine(FrameSurface& s, int x1, int x2, int y, render::Colour c) {
  s.FillRect(x1, y, x2, y + 1, c);
}
void VLine(FrameSurface& s, int x, int y1, int y2, render::Colour c) {
  s.FillRect(x, y1, x + 1, y2, c);
}
}  // namespace

// The bottom and right lines run the full length and the top and left ones stop a pixel short, so
// the top-right and bottom-left corners take the bottom-right colour.
void Bevel(FrameSurface& s, int l, int t, int w, int h, bool raised) {
  const int r = l + w, b = t + h;
  const render::Colour outerTl = raised ? sc::Highlight : sc::Shadow;
  const render::Colour outerBr = raised ? sc::DarkShadow : sc::Highlight;
  const render::Colour innerTl = raised ? sc::Light : sc::DarkShadow;
  const render::Colour innerBr = raised ? sc::Shadow : sc::Light;
  HLine(s, l, r - 1, t, outerTl);
  VLine(s, l, t, b - 1, outerTl);
  HLine(s, l, r, b - 1, outerBr);
  VLine(s, r - 1, t, b, outerBr);
  HLine(s, l + 1, r - 2, t + 1, innerTl);
  VLine(s, l + 1, t + 1, b - 2, innerTl);
  HLine(s, l + 1, r - 1, b - 2, innerBr);
  VLine(s, r - 2, t + 1, b - 1, innerBr);
}

void DottedRect(FrameSurface& s, int l, int t, int r, int b) {
  for (int x = l; x < r; x += 2) {
    s.FillRect(x, t, x + 1, t + 1, sc::WindowText);
    s.FillRect(x, b - 1, x + 1, b, sc::WindowText);
  }
  for (int y = t; y < b; y += 2) {
    s.FillRect(l, y, l + 1, y + 1, sc::WindowText);
    s.FillRect(r - 1, y, r, y + 1, sc::WindowText);
  }
}

// Four rows, 1, 3, 5 and 7 pixels wide, fill cy - 2 to cy + 1 in both directions.
void Arrow(FrameSurface& s, int cx, int cy, bool up) {
  for (int i = 0; i < 4; ++i) {
    const int y = up ? cy - 2 + i : cy + 1 - i;
    s.FillRect(cx - i, y, cx + i + 1, y + 1, sc::WindowText);
  }
}

int PrevBoundary(const std::string& text, int at) {
  if (at <= 0) return 0;
  // Skips back over continuation bytes (10xxxxxx): in a three-byte text of "a" and "é", 3 gives 1.
  --at;
  while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xc0) == 0x80) --at;
  return at;
}

int NextBoundary(const std::string& text, int at) {
  const int size = static_cast<int>(text.size());
  if (at >= size) return size;
  ++at;
  while (at < size && (static_cast<unsigned char>(text[at]) & 0xc0) == 0x80) ++at;
  return at;
}

}  // namespace talvek::platform::paint
