#pragma once

#include <cairo.h>

#include <vector>

#include "tools/artgen/image.h"

namespace talvek::artgen {

// A colour with straight (not premultiplied) alpha, channels in [0, 1].
struct Colour {
  double r = 0, g = 0, b = 0, a = 1;
};

Colour Hex(unsigned rgb, double alpha = 1.0);
Colour Mix(Colour a, Colour b, double t);
Colour Scale(Colour c, double factor);  // brightness, alpha kept

struct Vec {
  double x = 0, y = 0;
};

// A drawing surface with alpha: cairo for antialiased shapes, gradients and text, and direct
// access to its premultiplied pixels for the noise-driven effects. Finished by one of the two
// conversions below into the file's picture.
class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  cairo_t* Cr() const { return cr_; }
  cairo_surface_t* Surface() const { return surface_; }

  // Straight-alpha colour of a pixel.
  Colour Get(int x, int y) const;
  double Alpha(int x, int y) const;
  // Replaces the pixel by a straight-alpha colour.
  void Set(int x, int y, Colour c);

  // A keyed bitmap: every pixel below half coverage becomes exactly the key colour and the
  // rest is composited over the dark backing, so no key colour leaks into the object and no
  // fringe of it surrounds the object; an object pixel that comes out equal to the key colour
  // is nudged off it by one step. Pinholes of key colour inside the object are filled.
  Image Keyed(Rgb key, Rgb backing) const;
  // An opaque picture: everything composited over the background colour.
  Image Opaque(Rgb background) const;

 private:
  std::uint32_t* Pixel(int x, int y) const;
  Image Composite(Rgb backing, const Rgb* key) const;
  int width_;
  int height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// Enclosed key areas smaller than this are pinholes, not openings of the object.
inline constexpr std::size_t kSmallestOpening = 25;

// Fills every pinhole of a keyed picture with the pixels of `filled` (the same picture
// composited without a key), so that thin gaps in an object never show the background.
void FillPinholes(Image& image, Rgb key, const Image& filled);

// Moves an object pixel off the key colour by the smallest visible step.
Rgb NudgeOffKey(Rgb pixel, Rgb key);

// ---- Shape helpers -------------------------------------------------------------------------

void SetColour(cairo_t* cr, Colour c);
void Polygon(cairo_t* cr, const std::vector<Vec>& points);
// A rounded polygon: every corner cut by a quadratic curve of the given radius.
void RoundedPolygon(cairo_t* cr, const std::vector<Vec>& points, double radius);
void Circle(cairo_t* cr, double x, double y, double r);
// A soft additive glow: a radial gradient from the colour to transparent (laid over, not
// added, on a vector surface).
void Glow(cairo_t* cr, double x, double y, double radius, Colour c);
// Linear gradient of two colours between two points.
cairo_pattern_t* LinearGradient(Vec from, Vec to, Colour a, Colour b);

// Copies a finished image onto a canvas (as premultiplied opaque pixels), optionally leaving
// out a key colour, scaled to fit the box.
void PaintImage(cairo_t* cr, const Image& image, double x, double y, double width, double height,
                const Rgb* key);

}  // namespace talvek::artgen
