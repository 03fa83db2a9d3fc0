/*
 * Draws the title logo in two sizes and a winged emblem, each returned as a keyed bitmap. Both
 * titles go through Title, which derives its layout and stroke widths from the canvas size, so one
 * drawing serves both. SecondLogo uses fixed pixel coordinates for its one size instead. In all of
 * them the order of drawing decides what covers what.
 */
#include <cmath>

#include "tools/artgen/art.h"
#include "tools/artgen/paint.h"

namespace talvek::artgen {
namespace {

// The game's name in slanted steel letters with a cyan energy rim, fitted into the box.
void NamePlate(cairo_t* cr, const char* text, double x, double y, double width, double height) {
  cairo_save(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 100);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text, &ext);
  const double slant = -0.22;
  // The slant widens the text by 0.22 of its height, so that is added before fitting. Text
  // measuring 400 by 75 in a box of 670 by 161 gives 1.61 across and 2.15 down; the smaller wins
  // and both directions fit.
  const double scale =
      std::min(width / (ext.width + std::fabs(slant) * ext.height), height / ext.height);
  cairo_translate(cr, x + width / 2, y + height / 2);
  cairo_matrix_t shear;
  // Moves x by -0.22 times y. As y points down, the tops of the letters lean right. The
  // translation comes first, so the shear is about the middle of the box.
  cairo_matrix_init(&shear, 1, 0, slant, 1, 0, 0);
  cairo_transform(cr, &shear);
  cairo_scale(cr, scale, scale);
  // The bearings are the distance from the text origin to its inked box; taking them off centres
  // the visible letters rather than their origin.
  cairo_move_to(cr, -ext.width / 2 - ext.x_bearing, -ext.height / 2 - ext.y_bearing);
  cairo_text_path(cr, text);
  // Cairo fixes path points when they are added, so the outline keeps its slant and scale here,
  // while the strokes below are measured in plain canvas pixels.
  cairo_restore(cr);

  const double line = height / 224.0 * 2.6;  // stroke widths grow with the plate
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColour(cr, Hex(0x0c2a50));
  // Widest first, each layer covering the middle of the one before, with the path preserved until
  // the final fill. At the 224-pixel title the strokes are about 16.8 and 6.7 wide, and the fill
  // hides their inner halves.
  cairo_set_line_width(cr, 9 * line);
  cairo_stroke_preserve(cr);
  SetColour(cr, Hex(0x2ad8ff));
  cairo_set_line_width(cr, 3.6 * line);
  cairo_stroke_preserve(cr);
  cairo_pattern_t* steel = cairo_pattern_create_linear(0, y, 0, y + height);
  cairo_pattern_add_color_stop_rgb(steel, 0.0, 0.98, 1.0, 1.0);
  cairo_pattern_add_color_stop_rgb(steel, 0.42, 0.62, 0.7, 0.8);
  cairo_pattern_add_color_stop_rgb(steel, 0.5, 0.16, 0.2, 0.27);
  cairo_pattern_add_color_stop_rgb(steel, 0.62, 0.45, 0.52, 0.62);
  cairo_pattern_add_color_stop_rgb(steel, 1.0, 0.85, 0.9, 0.96);
  cairo_set_source(cr, steel);
  cairo_fill(cr);
  cairo_pattern_destroy(steel);
}

// A thin flare streak across the plate, brightest in the middle.
void Flare(cairo_t* cr, double x0, double x1, double y, double thickness) {
  cairo_pattern_t* streak = cairo_pattern_create_linear(x0, 0, x1, 0);
  cairo_pattern_add_color_stop_rgba(streak, 0, 0.2, 0.8, 1, 0);
  cairo_pattern_add_color_stop_rgba(streak, 0.5, 0.85, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(streak, 1, 0.2, 0.8, 1, 0);
  cairo_rectangle(cr, x0, y - thickness / 2, x1 - x0, thickness);
  cairo_set_source(cr, streak);
  cairo_fill(cr);
  cairo_pattern_destroy(streak);
}

// The name's box ends at 0.8 of the height and the streak starts at 0.8425, so the flare runs
// below the letters: 179.2 and 188.7 at a height of 224. The glow comes last to lie on top of the
// streak.
Image Title(int width, int height, Rgb key) {
  Canvas canvas(width, height);
  cairo_t* cr = canvas.Cr();
  const double h = height;
  Flare(cr, width * 0.02, width * 0.98, h * 0.86, h * 0.035);
  NamePlate(cr, "TALVEK", width * 0.04, h * 0.08, width * 0.92, h * 0.72);
  Glow(cr, width * 0.5, h * 0.86, h * 0.09, {1, 1, 1, 1});
  return canvas.Keyed(key, {4, 8, 16});
}

}  // namespace

// The sizes here must equal the catalogue's, since Run stops on a picture of any other size.
Image TitleLogo(Rgb key) {
  return Title(729, 224, key);
}

Image SmallTitleLogo(Rgb key) {
  return Title(227, 76, key);
}

Image SecondLogo(Rgb key) {
  constexpr int kWidth = 397, kHeight = 144;
  Canvas canvas(kWidth, kHeight);
  cairo_t* cr = canvas.Cr();
  const Palette metal{Hex(0xd8e2ec), Hex(0x3c4858), Hex(0x0a0e14), Hex(0x2ad8ff), Hex(0x7ff4ff)};
  const double cx = kWidth / 2.0;
  // Swept wings of stacked blades on both sides.
  for (int side = -1; side <= 1; side += 2) {
    for (int i = 0; i < 4; ++i) {
      // Blades get shorter going down, with a reach of 178, 152, 126 and 100, and a pitch of 17
      // against a root height of 13 leaves 4 pixels between them. Multiplying x by `side` mirrors
      // the wing.
      const double y0 = 36 + i * 17, reach = 178 - i * 26;
      std::vector<Vec> blade{{cx + side * 34, y0},
                             {cx + side * reach, y0 - 14 + i * 2},
                             {cx + side * (reach - 18), y0 + 9},
                             {cx + side * 34, y0 + 13}};
      Plate(cr, blade, metal, 1.0 - i * 0.12, 2);
    }
    Stripe(cr, {cx + side * 40, 34}, {cx + side * 170, 22}, 2.2, metal.accent);
  }
  // The ribbon beneath, then the central shield with a chevron of light in front of it.
  const std::vector<Vec> ribbon{{cx - 150, 104}, {cx + 150, 104}, {cx + 138, 126}, {cx - 138, 126}};
  Plate(cr, ribbon, {Hex(0x3a4a60), Hex(0x101820), Hex(0x02060c), metal.accent, metal.glow}, 1.0,
        3);
  // Painted after the wings so that it hides the roots of the upper two blades, which begin 34
  // from the centre, behind sides at least 40 out.
  const std::vector<Vec> shield{
      {cx - 40, 12}, {cx + 40, 12}, {cx + 44, 70}, {cx, 124}, {cx - 44, 70}};
  Plate(cr, shield, metal, 1.0, 5);
  const std::vector<Vec> inner{
      {cx - 30, 22}, {cx + 30, 22}, {cx + 33, 68}, {cx, 110}, {cx - 33, 68}};
  Plate(cr, inner, {Hex(0x2a3a50), Hex(0x0a1220), Hex(0x02060c), metal.accent, metal.glow}, 1.0, 4);
  Polygon(cr, {{cx - 20, 50}, {cx, 32}, {cx + 20, 50}, {cx + 20, 62}, {cx, 44}, {cx - 20, 62}});
  SetColour(cr, Hex(0x7ff4ff));
  cairo_fill(cr);
  // The same chevron as above, 24 pixels lower; each is 12 tall along the vertical, so an equal
  // gap separates them.
  Polygon(cr, {{cx - 20, 74}, {cx, 56}, {cx + 20, 74}, {cx + 20, 86}, {cx, 68}, {cx - 20, 86}});
  SetColour(cr, Hex(0x2ad8ff));
  cairo_fill(cr);
  Glow(cr, cx, 44, 30, {0.5, 1, 1, 0.5});
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 13);
  for (int side = -1; side <= 1; side += 2) {
    const char* word = side < 0 ? "FRONTIER" : "SQUADRON";
    cairo_text_extents_t ext;
    cairo_text_extents(cr, word, &ext);
    // Centres the inked word 92 pixels to either side of the middle, with its baseline inside the
    // ribbon's 104 to 126.
    cairo_move_to(cr, cx + side * 92 - ext.width / 2 - ext.x_bearing, 120);
    SetColour(cr, Hex(0xbff8ff));
    cairo_show_text(cr, word);
  }
  return canvas.Keyed(key, {6, 10, 18});
}

}  // namespace talvek::artgen
