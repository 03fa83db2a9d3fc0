/*
 * Builds ship parts by painting cairo layers from back to front, so the order of calls decides
 * what covers what. Along turns distances on and across an axis into pixels, and Plate and Detail
 * use it to lay their marks in line with the hull. Clips are set between save and restore so that
 * they end with the part that needed them. Random marks come from a generator seeded per call, so
 * adding or moving a draw changes every later mark of that call. Weather differs from the rest: it
 * reworks finished pixels and so belongs after the drawing.
 */
#include "tools/artgen/paint.h"

#include <algorithm>
#include <cmath>

namespace talvek::artgen {

Vec Normalised(Vec v) {
  const double len = std::hypot(v.x, v.y);
  // A zero vector has no direction and falls back to the x axis, which spares callers a division
  // by zero.
  return len > 0 ? Vec{v.x / len, v.y / len} : Vec{1, 0};
}

Vec Along(Vec origin, Vec axis, double a, double b) {
  const Vec u = Normalised(axis);
  // The axis turned a quarter: (1, 0) gives (0, 1), which is down on the canvas, so positive b
  // lies below an axis that points right.
  const Vec n{-u.y, u.x};
  return {origin.x + a * u.x + b * n.x, origin.y + a * u.y + b * n.y};
}

namespace {

void Extents(const std::vector<Vec>& points, Vec& lo, Vec& hi) {
  // Starting from a real point rather than zero keeps the box tight for outlines far from the
  // origin. The list must not be empty.
  lo = hi = points.front();
  for (const Vec& p : points) {
    lo.x = std::min(lo.x, p.x);
    lo.y = std::min(lo.y, p.y);
    hi.x = std::max(hi.x, p.x);
    hi.y = std::max(hi.y, p.y);
  }
}

}  // namespace

void Plate(cairo_t* cr, const std::vector<Vec>& outline, const Palette& palette, double shade,
           double corner, const Panels& panels) {
  Vec lo, hi;
  Extents(outline, lo, hi);
  const Colour light = Scale(palette.light, shade);
  const Colour dark = Scale(palette.dark, shade);
  cairo_save(cr);
  RoundedPolygon(cr, outline, corner);
  // Metal lit from above and a little from the left: a bright top edge, a sheen, a dark
  // underside and a faint reflected light along the bottom rim.
  const double cx = (lo.x + hi.x) / 2, slant = (hi.y - lo.y) * 0.25;
  // The gradient line leans by a quarter of the height to each side: on a plate 40 high it starts
  // 10 left of centre and ends 10 right of it.
  cairo_pattern_t* fill = cairo_pattern_create_linear(cx - slant, lo.y, cx + slant, hi.y);
  const auto stop = [&](double at, Colour c) {
    cairo_pattern_add_color_stop_rgb(fill, at, c.r, c.g, c.b);
  };
  stop(0.0, Mix(light, Hex(0xffffff), 0.25));
  stop(0.12, light);
  stop(0.3, Mix(light, dark, 0.3));
  stop(0.55, Mix(light, dark, 0.7));
  stop(0.88, dark);
  stop(1.0, Mix(dark, light, 0.25));
  cairo_set_source(cr, fill);
  // The path must outlive the fill, because the clip below is made from it; a plain fill would
  // leave an empty clip and hide the panels and rim.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(fill);
  cairo_clip(cr);
  // Size 0 must skip the grid, since the row step would be 0 and the loop would never end.
  if (panels.size > 0) {
    // Hull plating: rows of panels along the axis, each a shade apart, with engraved seams.
    Rng rng(panels.seed);
    const Vec u = Normalised(panels.axis);
    const Vec c{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
    // Half the box's diagonal plus one panel covers the box at whatever angle the axis takes: a 60
    // x 80 box with panels of 8 gives 58.
    const double reach = std::hypot(hi.x - lo.x, hi.y - lo.y) / 2 + panels.size;
    const double along = panels.size * 1.7, across = panels.size;
    for (double b = -reach; b < reach; b += across) {
      const double shift = rng.Range(0, along);
      // A cell is always 1.7 sizes long but the step to the next varies, so cells overlap or leave
      // bare metal between them. With size 10 a cell is 17 long and steps run from 11.9 to 23.8.
      // The random shift keeps the joints of neighbouring rows from lining up.
      for (double a = -reach - shift; a < reach; a += along * rng.Range(0.7, 1.4)) {
        const std::vector<Vec> cell{Along(c, u, a, b), Along(c, u, a + along, b),
                                    Along(c, u, a + along, b + across), Along(c, u, a, b + across)};
        Polygon(cr, cell);
        const double tone = rng.Range(-1, 1);
        // The sign picks white or black and the magnitude its opacity: a tone of -0.5 lays black
        // at 0.07.
        SetColour(cr, tone > 0 ? Colour{1, 1, 1, tone * 0.06} : Colour{0, 0, 0, -tone * 0.14});
        cairo_fill_preserve(cr);
        SetColour(cr, {palette.seam.r, palette.seam.g, palette.seam.b, 0.4});
        cairo_set_line_width(cr, std::max(0.6, panels.size * 0.05));
        cairo_stroke(cr);
      }
    }
  }
  // Bevel: the plate's rim catches light at the top and falls into shadow at the bottom.
  RoundedPolygon(cr, outline, corner);
  cairo_pattern_t* rim = cairo_pattern_create_linear(0, lo.y, 0, hi.y);
  cairo_pattern_add_color_stop_rgba(rim, 0, 1, 1, 1, 0.5 * std::min(1.0, shade));
  cairo_pattern_add_color_stop_rgba(rim, 0.5, 1, 1, 1, 0.05);
  cairo_pattern_add_color_stop_rgba(rim, 0.6, 0, 0, 0, 0.1);
  cairo_pattern_add_color_stop_rgba(rim, 1, 0, 0, 0, 0.55);
  cairo_set_source(cr, rim);
  // The clip still holds, so only the inner half of this stroke shows: the minimum of 2.5 leaves a
  // rim about 1.25 wide.
  cairo_set_line_width(cr, std::max(2.5, panels.size * 0.25));
  cairo_stroke(cr);
  cairo_pattern_destroy(rim);
  // Dropping the clip lets the seam outline below show its full width on both sides of the edge.
  cairo_restore(cr);
  // Seam outline.
  cairo_save(cr);
  RoundedPolygon(cr, outline, corner);
  SetColour(cr, palette.seam);
  cairo_set_line_width(cr, 1.1);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void Detail(cairo_t* cr, const std::vector<Vec>& outline, const Palette& palette, Vec axis,
            double scale, std::uint64_t seed, int count) {
  Vec lo, hi;
  Extents(outline, lo, hi);
  Rng rng(seed);
  const Vec u = Normalised(axis);
  cairo_save(cr);
  RoundedPolygon(cr, outline, 2.0);
  cairo_clip(cr);
  for (int i = 0; i < count; ++i) {
    // Centres are drawn from the bounding box, not the outline, so pieces that land outside are
    // clipped away and fewer than count may show.
    const Vec c{rng.Range(lo.x, hi.x), rng.Range(lo.y, hi.y)};
    // The branches take different numbers of draws, so changing one piece's kind also changes the
    // pieces after it.
    if (rng.Uniform() < 0.3) {
      // Vent: a row of short slots across the axis.
      const int slots = rng.Int(3, 6);
      for (int k = 0; k < slots; ++k) {
        // The row starts at c and runs forward, not centred on it: six slots at scale 1 end 11
        // pixels along the axis.
        const Vec p = Along(c, u, k * 2.2 * scale, 0);
        const Vec a = Along(p, u, 0, -2.2 * scale), b = Along(p, u, 0, 2.2 * scale);
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
      }
      SetColour(cr, {palette.seam.r, palette.seam.g, palette.seam.b, 0.7});
      cairo_set_line_width(cr, 0.9 * scale);
      cairo_stroke(cr);
    } else {
      // Raised block along the axis: lit on its top edge, shadowed below.
      const double w = rng.Range(1.5, 5) * scale;
      const double h = rng.Range(1, 3) * scale;
      Polygon(cr, {Along(c, u, -w, -h), Along(c, u, w, -h), Along(c, u, w, h), Along(c, u, -w, h)});
      const Colour fill = Mix(palette.light, palette.dark, rng.Range(0.3, 0.7));
      SetColour(cr, {fill.r, fill.g, fill.b, 0.75});
      cairo_fill_preserve(cr);
      // This gradient is vertical in the picture even when the block is tilted, so the light keeps
      // coming from above.
      cairo_pattern_t* edge = cairo_pattern_create_linear(0, c.y - h, 0, c.y + h);
      cairo_pattern_add_color_stop_rgba(edge, 0, 1, 1, 1, 0.45);
      cairo_pattern_add_color_stop_rgba(edge, 1, 0, 0, 0, 0.7);
      cairo_set_source(cr, edge);
      cairo_set_line_width(cr, 0.8);
      cairo_stroke(cr);
      cairo_pattern_destroy(edge);
    }
  }
  cairo_restore(cr);
}

void Stripe(cairo_t* cr, Vec from, Vec to, double width, Colour colour) {
  cairo_save(cr);
  // Butt caps end the stripe exactly at its points; round caps would add half the width at each
  // end.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_move_to(cr, from.x, from.y);
  cairo_line_to(cr, to.x, to.y);
  SetColour(cr, colour);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void Hardpoint(cairo_t* cr, Vec at, double radius, Vec dir, const Palette& palette) {
  const Vec u = Normalised(dir);
  cairo_save(cr);
  // Barrel.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColour(cr, palette.seam);
  cairo_set_line_width(cr, radius * 0.9);
  // Starting behind the centre hides the barrel's rear end under the ring. The round caps add to
  // the length: with radius 10 the dark stroke ends 20.5 from the centre and the lighter core
  // 17.5, which leaves a dark muzzle.
  cairo_move_to(cr, at.x - u.x * radius * 0.3, at.y - u.y * radius * 0.3);
  cairo_line_to(cr, at.x + u.x * radius * 1.6, at.y + u.y * radius * 1.6);
  cairo_stroke(cr);
  SetColour(cr, Mix(palette.light, palette.dark, 0.5));
  cairo_set_line_width(cr, radius * 0.5);
  cairo_move_to(cr, at.x, at.y);
  cairo_line_to(cr, at.x + u.x * radius * 1.5, at.y + u.y * radius * 1.5);
  cairo_stroke(cr);
  // Turret ring.
  Circle(cr, at.x, at.y, radius);
  // The inner circle sits up and to the left of the centre, which places the highlight on that
  // side.
  cairo_pattern_t* ring =
      cairo_pattern_create_radial(at.x - radius * 0.3, at.y - radius * 0.3, 0, at.x, at.y, radius);
  cairo_pattern_add_color_stop_rgb(ring, 0, palette.light.r, palette.light.g, palette.light.b);
  cairo_pattern_add_color_stop_rgb(ring, 1, palette.dark.r * 0.7, palette.dark.g * 0.7,
                                   palette.dark.b * 0.7);
  cairo_set_source(cr, ring);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(ring);
  SetColour(cr, palette.seam);
  cairo_set_line_width(cr, std::max(1.0, radius * 0.15));
  cairo_stroke(cr);
  // Emitter.
  Circle(cr, at.x, at.y, radius * 0.45);
  SetColour(cr, palette.glow);
  cairo_fill(cr);
  Circle(cr, at.x, at.y, radius * 0.2);
  SetColour(cr, Mix(palette.glow, Hex(0xffffff), 0.7));
  cairo_fill(cr);
  cairo_restore(cr);
  Glow(cr, at.x, at.y, radius * 1.6, {palette.glow.r, palette.glow.g, palette.glow.b, 0.35});
}

void Nozzle(cairo_t* cr, Vec at, double radius, Vec dir, const Palette& palette, double length) {
  const Vec u = Normalised(dir);
  const Vec n{-u.y, u.x};
  cairo_save(cr);
  // The bell: a flared housing reaching back into the hull.
  const std::vector<Vec> bell{
      {at.x + n.x * radius, at.y + n.y * radius},
      {at.x - u.x * length + n.x * radius * 0.7, at.y - u.y * length + n.y * radius * 0.7},
      {at.x - u.x * length - n.x * radius * 0.7, at.y - u.y * length - n.y * radius * 0.7},
      {at.x - n.x * radius, at.y - n.y * radius}};
  Polygon(cr, bell);
  // Running across the bell, dark to light to dark, makes the flat shape look round.
  cairo_pattern_t* fill = cairo_pattern_create_linear(at.x + n.x * radius, at.y + n.y * radius,
                                                      at.x - n.x * radius, at.y - n.y * radius);
  cairo_pattern_add_color_stop_rgb(fill, 0, palette.dark.r * 0.6, palette.dark.g * 0.6,
                                   palette.dark.b * 0.6);
  cairo_pattern_add_color_stop_rgb(fill, 0.5, palette.light.r * 0.8, palette.light.g * 0.8,
                                   palette.light.b * 0.8);
  cairo_pattern_add_color_stop_rgb(fill, 1, palette.dark.r * 0.5, palette.dark.g * 0.5,
                                   palette.dark.b * 0.5);
  cairo_set_source(cr, fill);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(fill);
  SetColour(cr, palette.seam);
  cairo_set_line_width(cr, std::max(0.8, radius * 0.12));
  cairo_stroke(cr);
  // The opening, an ellipse across the direction, glowing.
  cairo_save(cr);
  // The circle is squeezed along the nozzle's direction, because the scale applies before the
  // rotation. Radius 20 gives half-axes of 9 and 20. The path survives the restore, so the fill
  // happens in the caller's coordinates. The glowing ellipse below works the same way at 7 by 16,
  // leaving a dark lip.
  cairo_translate(cr, at.x, at.y);
  cairo_rotate(cr, std::atan2(u.y, u.x));
  cairo_scale(cr, 0.45, 1.0);
  Circle(cr, 0, 0, radius);
  cairo_restore(cr);
  SetColour(cr, Mix(palette.seam, Hex(0x000000), 0.5));
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, at.x, at.y);
  cairo_rotate(cr, std::atan2(u.y, u.x));
  cairo_scale(cr, 0.35, 0.8);
  Circle(cr, 0, 0, radius);
  cairo_restore(cr);
  SetColour(cr, palette.glow);
  cairo_fill(cr);
  cairo_restore(cr);
  Glow(cr, at.x, at.y, radius * 0.9, {1, 1, 1, 0.5});
}

void Light(cairo_t* cr, Vec at, double radius, Colour colour) {
  // The halo goes down first so that the bright core stays crisp on top.
  Glow(cr, at.x, at.y, radius * 3, {colour.r, colour.g, colour.b, 0.5});
  Circle(cr, at.x, at.y, radius);
  SetColour(cr, Mix(colour, Hex(0xffffff), 0.5));
  cairo_fill(cr);
}

void Windows(cairo_t* cr, Vec from, Vec to, int count, double size, Colour colour) {
  for (int i = 0; i < count; ++i) {
    // Both ends get a window: four fall at 0, 1/3, 2/3 and 1. A single window goes in the middle,
    // as count - 1 would be a zero divisor.
    const double t = count > 1 ? static_cast<double>(i) / (count - 1) : 0.5;
    const Vec p{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
    cairo_rectangle(cr, p.x - size / 2, p.y - size / 2, size, size);
    SetColour(cr, colour);
    cairo_fill(cr);
  }
}

void Weather(Canvas& canvas, std::uint32_t seed, double scale, double strength) {
  // Cairo may still hold pending drawing; it must reach the surface before the pixels are read.
  cairo_surface_flush(canvas.Surface());
  const ValueNoise noise(seed);
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      const double a = canvas.Alpha(x, y);
      // Uncovered pixels are left alone so that the background stays transparent.
      if (a <= 0) continue;
      const double n =
          noise.Fractal(static_cast<float>(x / scale), static_cast<float>(y / scale), 4);
      const double grain = noise.At(x * 0.9f, y * 0.9f);
      // Broad noise above one half brightens and below it darkens, while fine grain works the
      // other way at a smaller weight. With strength 0.2, n = 0 and grain 0.5 give 0.88, and the
      // factor stays between 0.855 and 1.145, hence the clamps.
      const double f = 1.0 - strength * (0.5 - n) * 2.0 * 0.6 - strength * 0.25 * (grain - 0.5);
      Colour c = canvas.Get(x, y);
      c.r = std::clamp(c.r * f, 0.0, 1.0);
      c.g = std::clamp(c.g * f, 0.0, 1.0);
      c.b = std::clamp(c.b * f, 0.0, 1.0);
      canvas.Set(x, y, c);
    }
  }
  // Tells cairo that the pixels changed behind its back, so later drawing does not use stale
  // content.
  cairo_surface_mark_dirty(canvas.Surface());
}

}  // namespace talvek::artgen
