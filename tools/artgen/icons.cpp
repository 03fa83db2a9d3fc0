/*
 * Paints the HUD icons and the capacitor gauge, and returns them as opaque pictures. For an icon,
 * one canvas is made, the common tile covers all of it, the symbol chosen by the switch is drawn
 * on top, and the result is flattened over a dark colour. The painters share only the cairo
 * context, so later shapes cover earlier ones, and line settings carry over unless saved and
 * restored. Symbols are placed by fractions of the tile, but stroke widths and many offsets are
 * fixed pixels, so a new tile size changes their proportions.
 */
#include <cmath>

#include "tools/artgen/art.h"
#include "tools/artgen/paint.h"

namespace talvek::artgen {
namespace {

// The common frame of the HUD icons: a dark bevelled tile with a thin trim of the icon's hue.
void IconTile(cairo_t* cr, int width, int height, Colour trim) {
  cairo_pattern_t* back =
      LinearGradient({0, 0}, {0, static_cast<double>(height)}, Hex(0x1e2630), Hex(0x07090c));
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_set_source(cr, back);
  cairo_fill(cr);
  cairo_pattern_destroy(back);
  RoundedPolygon(cr, {{3, 3}, {width - 3.0, 3}, {width - 3.0, height - 3.0}, {3, height - 3.0}}, 6);
  SetColour(cr, {trim.r, trim.g, trim.b, 0.9});
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  RoundedPolygon(cr, {{6, 6}, {width - 6.0, 6}, {width - 6.0, height - 6.0}, {6, height - 6.0}}, 4);
  SetColour(cr, {1, 1, 1, 0.08});
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
}

// Modelled along +x around its own origin, nose at 14 and exhaust at -16, then scaled, turned to
// point up and to the right, and moved to `at`. The save and restore keep this transform from the
// next shape.
void Missile(cairo_t* cr, Vec at, double scale) {
  const Palette metal{Hex(0xe0e6ee), Hex(0x5a6674), Hex(0x101418), Hex(0xffc040), Hex(0xffd060)};
  cairo_save(cr);
  cairo_translate(cr, at.x, at.y);
  cairo_rotate(cr, -M_PI / 4);
  cairo_scale(cr, scale, scale);
  Plate(cr, {{-14, -2.5}, {8, -2.5}, {14, 0}, {8, 2.5}, {-14, 2.5}}, metal, 1.0, 1.5);
  Plate(cr, {{-14, -2.5}, {-9, -2.5}, {-16, -7}}, metal, 0.8, 0.5);
  Plate(cr, {{-14, 2.5}, {-9, 2.5}, {-16, 7}}, metal, 0.8, 0.5);
  Stripe(cr, {4, -2.5}, {4, 2.5}, 1.5, Hex(0xff4020));
  Glow(cr, -16, 0, 6, {1, 0.7, 0.3, 0.9});
  cairo_restore(cr);
}

void Guns(cairo_t* cr, double w, double h) {
  // Two missiles side by side, as a gun cycle launches them.
  Missile(cr, {w * 0.5 - 8, h * 0.5 - 8}, 1.1);
  Missile(cr, {w * 0.5 + 8, h * 0.5 + 8}, 1.1);
}

void Repairer(cairo_t* cr, double w, double h) {
  Glow(cr, w / 2, h / 2, w * 0.42, {0.2, 1, 0.4, 0.6});
  // A plus of green light over a wrench.
  cairo_save(cr);
  cairo_translate(cr, w / 2, h / 2);
  cairo_rotate(cr, M_PI / 4);
  const Palette metal{Hex(0xdfe6ea), Hex(0x56626a), Hex(0x0e1214), Hex(0x40ff70), Hex(0x80ff90)};
  Plate(cr, {{-3, -20}, {3, -20}, {3, 14}, {-3, 14}}, metal, 1, 1.5);
  cairo_arc(cr, 0, -20, 7, 0, 2 * M_PI);
  // Runs the opposite way to the outer arc, so under cairo's default winding rule the two cancel
  // where they overlap and open a hole in the wrench's head.
  cairo_arc_negative(cr, 0, -24, 3.5, 2 * M_PI, 0);
  SetColour(cr, Hex(0xb8c4cc));
  cairo_fill(cr);
  cairo_restore(cr);
  // Both bars go into one path and one fill, so their crossing is blended once and keeps the alpha
  // of 0.85.
  cairo_rectangle(cr, w / 2 - 3, h * 0.22, 6, h * 0.56);
  cairo_rectangle(cr, w * 0.22, h / 2 - 3, w * 0.56, 6);
  SetColour(cr, {0.3, 1, 0.45, 0.85});
  cairo_fill(cr);
}

void Afterburner(cairo_t* cr, double w, double h) {
  // Three chevrons with a flame behind them.
  Glow(cr, w * 0.35, h * 0.5, w * 0.4, {1, 0.5, 0.1, 0.7});
  for (int i = 0; i < 3; ++i) {
    const double x = w * (0.3 + 0.17 * i);
    cairo_move_to(cr, x - 6, h * 0.28);
    cairo_line_to(cr, x + 6, h * 0.5);
    cairo_line_to(cr, x - 6, h * 0.72);
    const Colour c = Mix(Hex(0xffa030), Hex(0xfff4c0), i / 2.0);
    SetColour(cr, c);
    cairo_set_line_width(cr, 5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_stroke(cr);
  }
}

void Shield(cairo_t* cr, double w, double h) {
  // The inner circle sits up and to the left of the centre, which puts the highlight there. The
  // outer one is slightly larger than the disc filled below, so the disc ends before the last
  // colour stop.
  cairo_pattern_t* bubble =
      cairo_pattern_create_radial(w * 0.42, h * 0.4, 2, w / 2, h / 2, w * 0.36);
  cairo_pattern_add_color_stop_rgba(bubble, 0, 0.8, 0.95, 1, 0.9);
  cairo_pattern_add_color_stop_rgba(bubble, 0.7, 0.15, 0.45, 1, 0.55);
  cairo_pattern_add_color_stop_rgba(bubble, 1, 0.4, 0.8, 1, 0.95);
  Circle(cr, w / 2, h / 2, w * 0.34);
  cairo_set_source(cr, bubble);
  cairo_fill(cr);
  cairo_pattern_destroy(bubble);
  // Hexagonal cells across the bubble.
  for (int i = -2; i <= 2; ++i) {
    for (int j = -2; j <= 2; ++j) {
      // Odd rows shift by half a cell. In C++ -1 % 2 is -1, which still counts as true, so row -1
      // shifts just like row 1.
      const double x = w / 2 + i * 8 + (j % 2 ? 4 : 0), y = h / 2 + j * 7;
      // Tests the cell's centre only: at a width of 48 the limit is 14.4, so the cell at i = 2, j
      // = 0, 16 pixels out, is dropped.
      if (std::hypot(x - w / 2, y - h / 2) > w * 0.3) continue;
      std::vector<Vec> hex;
      for (int k = 0; k < 6; ++k)
        hex.push_back({x + 3.6 * std::cos(k * M_PI / 3), y + 3.6 * std::sin(k * M_PI / 3)});
      Polygon(cr, hex);
      SetColour(cr, {0.8, 0.95, 1, 0.35});
      cairo_set_line_width(cr, 0.8);
      cairo_stroke(cr);
    }
  }
}

void Armour(cairo_t* cr, double w, double h) {
  const Palette plate{Hex(0xe8c89a), Hex(0x6a4a2a), Hex(0x1a1008), Hex(0xffa040), Hex(0xffc060)};
  Plate(cr,
        {{w * 0.22, h * 0.2},
         {w * 0.78, h * 0.2},
         {w * 0.74, h * 0.6},
         {w * 0.5, h * 0.82},
         {w * 0.26, h * 0.6}},
        plate, 1.0, 3);
  Stripe(cr, {w * 0.5, h * 0.22}, {w * 0.5, h * 0.8}, 2, Hex(0x3a2410));
  // The plate's slanted sides are at 0.24 and 0.76 of the width at this height, so the stripe ends
  // on them; move both together.
  Stripe(cr, {w * 0.24, h * 0.4}, {w * 0.76, h * 0.4}, 2, Hex(0x3a2410));
  for (Vec r : {Vec{w * 0.3, h * 0.27}, Vec{w * 0.7, h * 0.27}, Vec{w * 0.32, h * 0.52},
                Vec{w * 0.68, h * 0.52}}) {
    Circle(cr, r.x, r.y, 1.6);
    SetColour(cr, Hex(0xfff0d0));
    cairo_fill(cr);
  }
}

void Structure(cairo_t* cr, double w, double h) {
  // A hull frame: girders in a braced square.
  const Colour girder = Hex(0xc0c8d0);
  const double x0 = w * 0.22, x1 = w * 0.78, y0 = h * 0.22, y1 = h * 0.78;
  cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_move_to(cr, x1, y0);
  cairo_line_to(cr, x0, y1);
  cairo_move_to(cr, (x0 + x1) / 2, y0);
  cairo_line_to(cr, (x0 + x1) / 2, y1);
  SetColour(cr, girder);
  cairo_set_line_width(cr, 3.2);
  cairo_stroke(cr);
  // The stroke above consumed the path, so the square is laid again. The thinner line leaves a
  // pixel of girder on either side.
  cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
  SetColour(cr, Hex(0xff5a3a));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  for (Vec c : {Vec{x0, y0}, Vec{x1, y0}, Vec{x0, y1}, Vec{x1, y1}})
    Light(cr, c, 1.8, Hex(0xff6040));
}

}  // namespace

Image IconPicture(Icon icon, int width, int height) {
  Canvas canvas(width, height);
  cairo_t* cr = canvas.Cr();
  const double w = width, h = height;
  // A new icon needs a case that paints the tile before its symbol, because the tile would cover
  // anything drawn earlier.
  switch (icon) {
    case Icon::Guns:
      IconTile(cr, width, height, Hex(0xffc040));
      Guns(cr, w, h);
      break;
    case Icon::Repairer:
      IconTile(cr, width, height, Hex(0x40ff70));
      Repairer(cr, w, h);
      break;
    case Icon::Afterburner:
      IconTile(cr, width, height, Hex(0xff8a30));
      Afterburner(cr, w, h);
      break;
    case Icon::Shield:
      IconTile(cr, width, height, Hex(0x40a0ff));
      Shield(cr, w, h);
      break;
    case Icon::Armour:
      IconTile(cr, width, height, Hex(0xffa040));
      Armour(cr, w, h);
      break;
    case Icon::Structure:
      IconTile(cr, width, height, Hex(0xff5a3a));
      Structure(cr, w, h);
      break;
  }
  return canvas.Opaque({6, 8, 10});
}

Image CapacitorGauge() {
  constexpr int kWidth = 200, kHeight = 100;
  Canvas canvas(kWidth, kHeight);
  cairo_t* cr = canvas.Cr();
  // No plate of its own: the fans stand on the bottom band's black.
  const double cx = kWidth / 2.0, cy = 56;
  // Two mirrored fans of arc cells, the outer ones the last reserves of the capacitor.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  for (int ring = 0; ring < 7; ++ring) {
    // Radii run from 20 to 89 while the half-angle narrows from 0.62 to 0.41 radians, which keeps
    // the outermost cells inside the 200 by 100 picture.
    const double r = 20 + ring * 11.5;
    const double spread = 0.62 - ring * 0.035;
    const Colour c = Mix(Hex(0xfff7a0), Hex(0xffc000), ring / 6.0);
    for (int side = 0; side < 2; ++side) {
      const double mid = side == 0 ? M_PI : 0.0;
      cairo_new_path(cr);
      cairo_arc(cr, cx, cy, r, mid - spread, mid + spread);
      SetColour(cr, {c.r * 0.45, c.g * 0.45, c.b * 0.2, 1});
      cairo_set_line_width(cr, 8);
      cairo_stroke(cr);
      // An arc is joined by a line to any current point, so each one starts from an empty path.
      cairo_new_path(cr);
      // The bright cell lies inside the dark one, leaving a rim of 1.25 pixels along its sides;
      // the 0.02 radians cut from each end grow from 0.4 pixels on the first ring to 1.8 on the
      // last.
      cairo_arc(cr, cx, cy, r, mid - spread + 0.02, mid + spread - 0.02);
      SetColour(cr, c);
      cairo_set_line_width(cr, 5.5);
      cairo_stroke(cr);
    }
  }
  Glow(cr, cx, cy, 26, {1, 0.9, 0.3, 0.7});
  Circle(cr, cx, cy, 11);
  cairo_pattern_t* core = cairo_pattern_create_radial(cx - 3, cy - 3, 1, cx, cy, 11);
  cairo_pattern_add_color_stop_rgb(core, 0, 1, 1, 0.9);
  cairo_pattern_add_color_stop_rgb(core, 1, 1, 0.8, 0.0);
  cairo_set_source(cr, core);
  cairo_fill(cr);
  cairo_pattern_destroy(core);
  return canvas.Opaque({0, 0, 0});
}

}  // namespace talvek::artgen
