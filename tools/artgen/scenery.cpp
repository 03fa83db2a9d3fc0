/*
 * Paints two pictures and hands each back through Canvas::Keyed, which receives the caller's key
 * colour. The asteroid is computed pixel by pixel from a height function and its slopes, while the
 * can is built from cairo paths. Sizes and noise seeds are fixed, so the arguments alone vary the
 * result.
 */
#include <algorithm>
#include <cmath>

#include "tools/artgen/art.h"
#include "tools/artgen/paint.h"

namespace talvek::artgen {

Image Asteroid(Rgb key) {
  constexpr int kWidth = 259, kHeight = 193;
  Canvas canvas(kWidth, kHeight);
  const ValueNoise shape(800);
  const ValueNoise surface(801);
  const double cx = kWidth / 2.0, cy = kHeight / 2.0;
  const double rx = kWidth * 0.46, ry = kHeight * 0.44;
  // A lumpy ellipsoid: the height field of a sphere roughened by noise, lit from the upper left.
  auto height = [&](double x, double y) {
    const double nx = (x - cx) / rx, ny = (y - cy) / ry;
    const double angle = std::atan2(ny, nx);
    // Sampling the noise around a circle instead of by angle avoids a seam where atan2 jumps from
    // pi to -pi. The lump runs from 0.78 to 1.08.
    const double lump = 0.78 + 0.3 * shape.Fractal(static_cast<float>(std::cos(angle) * 2 + 5),
                                                   static_cast<float>(std::sin(angle) * 2 + 5), 4);
    const double r2 = (nx * nx + ny * ny) / (lump * lump);
    if (r2 >= 1) return -1.0;
    const double dome = std::sqrt(1 - r2);
    const double rough =
        surface.Fractal(static_cast<float>(x * 0.035), static_cast<float>(y * 0.035), 5);
    // Craters: dips where a second octave field is high.
    const double crater = Smoothstep(
        0.62f, 0.75f, surface.At(static_cast<float>(x * 0.03 + 50), static_cast<float>(y * 0.03)));
    return dome * 0.8 + rough * 0.35 - crater * 0.12;
  };
  // Nearly unit length, pointing up, left and towards the viewer, so the dot product with a unit
  // normal stays at about 1 or less.
  const double lx = -0.6, ly = -0.55, lz = 0.58;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const double h = height(x, y);
      if (h < 0) continue;
      const double hx = height(x + 1, y), hy = height(x, y + 1);
      // A neighbour outside the rock counts as level. Its -1 would otherwise look like a cliff: a
      // height of 0.2 would drop by 1.2 in one pixel and distort the rim's shading.
      const double gx = (hx < 0 ? h : hx) - h, gy = (hy < 0 ? h : hy) - h;
      // The factor 18 exaggerates the relief: a rise of 0.02 per pixel tilts the normal by 0.36
      // against its z of 1.
      double nx = -gx * 18, ny = -gy * 18, nz = 1;
      const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
      nx /= len, ny /= len, nz /= len;
      const double lit = std::max(0.0, nx * lx + ny * ly + nz * lz);
      const double tone = surface.At(static_cast<float>(x * 0.08), static_cast<float>(y * 0.08));
      const Colour base = Mix(Hex(0x5e5248), Hex(0x8a7a68), tone);
      // Faces turned from the light keep a quarter of their base colour rather than going black.
      Colour c = Scale(base, 0.25 + 1.1 * lit);
      c.a = 1;
      canvas.Set(x, y, c);
    }
  }
  cairo_surface_mark_dirty(canvas.Surface());
  return canvas.Keyed(key, {14, 12, 10});
}

Image Can(bool red, Rgb key) {
  Canvas canvas(10, 10);
  cairo_t* cr = canvas.Cr();
  const Colour body = red ? Hex(0xff5a1e) : Hex(0x38c8ff);
  const Colour dark = red ? Hex(0x6a1804) : Hex(0x0a3a5a);
  cairo_pattern_t* fill = LinearGradient({1, 0}, {9, 0}, dark, body);
  // The white highlight lands at x = 4.6, just left of the middle.
  cairo_pattern_add_color_stop_rgb(fill, 0.45, 1, 1, 1);
  // Round corners leave the corner pixels, the bottom-left one among them, to the key.
  cairo_new_path(cr);
  // Each arc is joined to the last by a straight line, so the corners must follow in this
  // clockwise order. The outline starts at 0.5 and its 0.8 stroke reaches 0.1, just inside the
  // canvas.
  cairo_arc(cr, 3, 3, 2.5, M_PI, 1.5 * M_PI);
  cairo_arc(cr, 7, 3, 2.5, 1.5 * M_PI, 2 * M_PI);
  cairo_arc(cr, 7, 7, 2.5, 0, 0.5 * M_PI);
  cairo_arc(cr, 3, 7, 2.5, 0.5 * M_PI, M_PI);
  cairo_close_path(cr);
  cairo_set_source(cr, fill);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(fill);
  SetColour(cr, Hex(0x101010));
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  Stripe(cr, {1, 3.5}, {9, 3.5}, 1.0, Scale(body, 0.6));
  Stripe(cr, {1, 6.5}, {9, 6.5}, 1.0, Scale(body, 0.6));
  return canvas.Keyed(key, {16, 16, 20});
}

}  // namespace talvek::artgen
