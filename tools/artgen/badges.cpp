/*
 * Draws the achievement badges with cairo in a fixed design space of 100 by 62 units. Badge sets
 * up a shrinking transform, lays down the plaque and hands over to one motif routine chosen by the
 * achievement's number, so the motifs can use plain design coordinates. Shapes are painted back to
 * front, with shadows and dark outlines around the bright parts. The result is flattened onto
 * black, which also fills the margins that the shrunken design leaves.
 */
#include <cmath>
#include <string>

#include "tools/artgen/art.h"
#include "tools/artgen/paint.h"

namespace talvek::artgen {
namespace {

// Both the size of the design space and the size of the finished picture in pixels.
constexpr int kWidth = 100, kHeight = 62;

// Medal metals: bronze, silver, gold.
const Colour kMetals[3] = {Hex(0xd08a4a), Hex(0xd8e0e8), Hex(0xffd24a)};

// The plaque every badge stands on: a dark bevelled plate with a coloured rim.
void Plaque(cairo_t* cr, Colour rim) {
  cairo_pattern_t* back = LinearGradient({0, 0}, {0, kHeight}, Hex(0x232a34), Hex(0x08090c));
  cairo_rectangle(cr, 0, 0, kWidth, kHeight);
  cairo_set_source(cr, back);
  cairo_fill(cr);
  cairo_pattern_destroy(back);
  RoundedPolygon(cr, {{2, 2}, {98, 2}, {98, 60}, {2, 60}}, 5);
  SetColour(cr, rim);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  RoundedPolygon(cr, {{5, 5}, {95, 5}, {95, 57}, {5, 57}}, 3);
  SetColour(cr, {1, 1, 1, 0.07});
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void Text(cairo_t* cr, const char* text, double x, double y, double size, Colour c,
          bool centre = true) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t ext;
  // Measures with the font and size chosen just above, so those calls must come first.
  cairo_text_extents(cr, text, &ext);
  // Centres the visible ink, not the advance width. With x = 50, width 20 and bearing 1 the text
  // starts at 39, and its ink spans 40 to 60. The y given is the baseline.
  const double tx = centre ? x - ext.width / 2 - ext.x_bearing : x;
  // The shadow, one unit down and right, goes first so the text covers it.
  cairo_move_to(cr, tx + 1, y + 1);
  SetColour(cr, {0, 0, 0, 0.8});
  cairo_show_text(cr, text);
  cairo_move_to(cr, tx, y);
  SetColour(cr, c);
  cairo_show_text(cr, text);
}

void Star(cairo_t* cr, double x, double y, double r, Colour c) {
  std::vector<Vec> points;
  // Ten corners 36 degrees apart alternate between the tips and the inner notches. The first
  // points straight up, as y grows downwards.
  for (int i = 0; i < 10; ++i) {
    const double a = -M_PI / 2 + i * M_PI / 5;
    const double rr = i % 2 ? r * 0.42 : r;
    points.push_back({x + rr * std::cos(a), y + rr * std::sin(a)});
  }
  Polygon(cr, points);
  cairo_pattern_t* fill =
      LinearGradient({x - r, y - r}, {x + r, y + r}, Mix(c, Hex(0xffffff), 0.5), Scale(c, 0.6));
  cairo_set_source(cr, fill);
  // Keeps the path, which the outline below strokes again.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(fill);
  SetColour(cr, {0, 0, 0, 0.6});
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
}

// A defeated boss: its picture in miniature, crossed by a red strike.
void BossKill(cairo_t* cr, const BossArt& art, int level) {
  // Level must be 1 to 5 and its picture present, since the pointer is used unchecked.
  const Image& boss = *art.bosses[level - 1];
  // The smaller ratio fits the boss into 84 by 44 without distortion: a picture of 200 by 150 is
  // scaled by 0.293 to about 59 by 44. It is then raised by 3 units in favour of the stars at the
  // bottom.
  const double scale = std::min(84.0 / boss.width, 44.0 / boss.height);
  const double w = boss.width * scale, h = boss.height * scale;
  PaintImage(cr, boss, (kWidth - w) / 2, (kHeight - h) / 2 - 3, w, h, &art.key);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The cross is drawn twice, first wide in translucent black and then narrower in red, which
  // leaves a dark border of 1.25 units on each side.
  for (int pass = 0; pass < 2; ++pass) {
    cairo_move_to(cr, 22, 12);
    cairo_line_to(cr, 78, 46);
    cairo_move_to(cr, 78, 12);
    cairo_line_to(cr, 22, 46);
    SetColour(cr, pass == 0 ? Colour{0, 0, 0, 0.6} : Hex(0xff3020, 0.9));
    cairo_set_line_width(cr, pass == 0 ? 6 : 3.5);
    cairo_stroke(cr);
  }
  // One gold star per level in a centred row: level 3 puts them at 39, 50 and 61.
  for (int i = 0; i < level; ++i) Star(cr, 50 - (level - 1) * 5.5 + i * 11, 53, 4.2, kMetals[2]);
}

// The tier, 0 to 2, picks the metal and also sets the number of stars.
void ScoreMedal(cairo_t* cr, int tier, const char* label) {
  const Colour metal = kMetals[tier];
  // Ribbon, then the medal with its stars.
  Polygon(cr, {{36, 4}, {48, 4}, {54, 26}, {42, 26}});
  SetColour(cr, Hex(0xc02030));
  cairo_fill(cr);
  Polygon(cr, {{64, 4}, {52, 4}, {46, 26}, {58, 26}});
  SetColour(cr, Hex(0x2040c0));
  cairo_fill(cr);
  Circle(cr, 50, 34, 17);
  // The inner circle lies up and left of the disc's centre, so the highlight sits off-centre and
  // the metal looks domed.
  cairo_pattern_t* disc = cairo_pattern_create_radial(45, 29, 2, 50, 34, 17);
  cairo_pattern_add_color_stop_rgb(disc, 0, 1, 1, 0.95);
  cairo_pattern_add_color_stop_rgb(disc, 0.4, metal.r, metal.g, metal.b);
  cairo_pattern_add_color_stop_rgb(disc, 1, metal.r * 0.45, metal.g * 0.45, metal.b * 0.45);
  cairo_set_source(cr, disc);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(disc);
  SetColour(cr, Scale(metal, 0.35));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  Text(cr, label, 50, 39, 12, Hex(0x201408));
  // Each side gets one star more than the tier's number; gold has them at heights 14, 30 and 46.
  for (int i = 0; i <= tier; ++i)
    Star(cr, 14 + i * 0, 14 + i * 16, 5.5, metal), Star(cr, 86, 14 + i * 16, 5.5, metal);
}

void CanBadge(cairo_t* cr, bool red) {
  const Colour body = red ? Hex(0xff5a1e) : Hex(0x38c8ff);
  Glow(cr, 50, 31, 30, {body.r, body.g, body.b, 0.6});
  cairo_pattern_t* fill = LinearGradient({36, 0}, {64, 0}, Scale(body, 0.3), body);
  // A white stop between the two end colours makes a shine along the can at about x = 47. Stops
  // may be added later, as cairo orders them by offset.
  cairo_pattern_add_color_stop_rgb(fill, 0.4, 1, 1, 1);
  RoundedPolygon(cr, {{38, 12}, {62, 12}, {64, 52}, {36, 52}}, 4);
  cairo_set_source(cr, fill);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(fill);
  SetColour(cr, Hex(0x101010));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  for (double y : {22.0, 42.0}) Stripe(cr, {37, y}, {63, y}, 3, Scale(body, 0.55));
  // The can's use: capacitor bolt for red, shield arc for blue.
  if (red) {
    Polygon(cr, {{52, 24}, {45, 33}, {50, 33}, {47, 41}, {55, 30}, {50, 30}});
    SetColour(cr, Hex(0xfff080));
    cairo_fill(cr);
  } else {
    // Without a fresh path, cairo would join any leftover current point to the start of the arc
    // with a line.
    cairo_new_path(cr);
    // With y pointing down, angles from pi to 2 pi pass over the top, so this is the upper half of
    // the circle.
    cairo_arc(cr, 50, 36, 8, M_PI, 2 * M_PI);
    SetColour(cr, Hex(0xe0f8ff));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
  }
}

void HullTank(cairo_t* cr) {
  const Palette hull{Hex(0xb0bac4), Hex(0x3a424c), Hex(0x0e1216), Hex(0xff5030), Hex(0xff8040)};
  Plate(cr, {{24, 10}, {76, 10}, {80, 50}, {20, 50}}, hull, 0.9, 3);
  // A jagged breach that still holds.
  Polygon(cr, {{44, 14}, {52, 24}, {46, 30}, {58, 38}, {54, 46}, {48, 38}, {40, 32}, {46, 24}});
  SetColour(cr, Hex(0x0a0604));
  cairo_fill(cr);
  // The glow comes after the black breach, so it shines within the hole as well as around it.
  Glow(cr, 50, 30, 16, {1, 0.45, 0.1, 0.8});
  for (Vec r : {Vec{28, 14}, Vec{72, 14}, Vec{26, 46}, Vec{74, 46}})
    Light(cr, r, 1.5, Hex(0xfff0e0));
  Text(cr, "HULL", 50, 59, 8, Hex(0xffb080));
}

void Perfect(cairo_t* cr) {
  const Colour bars[3] = {Hex(0x50b0ff), Hex(0xffa040), Hex(0xd0d8e0)};
  for (int i = 0; i < 3; ++i) {
    // The bars start at 14, 27 and 40, and the last ends at 48, above the caption.
    const double y = 14 + i * 13;
    cairo_rectangle(cr, 14, y, 56, 8);
    SetColour(cr, Scale(bars[i], 0.25));
    cairo_fill(cr);
    cairo_rectangle(cr, 14, y, 56, 8);
    cairo_pattern_t* fill =
        LinearGradient({0, y}, {0, y + 8}, Mix(bars[i], Hex(0xffffff), 0.5), bars[i]);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
  }
  Star(cr, 84, 27, 12, kMetals[2]);
  Text(cr, "100%", 42, 57, 9, Hex(0xfff0b0));
}

void Accuracy(cairo_t* cr) {
  // Largest disc first, since each one covers the middle of the one before: red at radius 24,
  // white at 16, red at 8.
  for (int i = 3; i >= 1; --i) {
    Circle(cr, 50, 31, i * 8.0);
    SetColour(cr, i % 2 ? Hex(0xe02828) : Hex(0xf0f0f0));
    cairo_fill(cr);
  }
  cairo_move_to(cr, 50, 2);
  cairo_line_to(cr, 50, 60);
  cairo_move_to(cr, 16, 31);
  cairo_line_to(cr, 84, 31);
  SetColour(cr, {0.1, 1, 0.6, 0.9});
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  Circle(cr, 50, 31, 27);
  // Colour and line width are still those of the cross hairs, so the ring matches them.
  cairo_stroke(cr);
  Glow(cr, 50, 31, 6, {1, 1, 0.6, 1});
}

void Stopwatch(cairo_t* cr) {
  Circle(cr, 50, 34, 20);
  cairo_pattern_t* face = cairo_pattern_create_radial(45, 29, 2, 50, 34, 20);
  cairo_pattern_add_color_stop_rgb(face, 0, 0.95, 0.97, 1);
  cairo_pattern_add_color_stop_rgb(face, 1, 0.5, 0.56, 0.62);
  cairo_set_source(cr, face);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(face);
  SetColour(cr, Hex(0x2a3038));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_rectangle(cr, 46, 7, 8, 6);
  SetColour(cr, Hex(0xc0c8d0));
  cairo_fill(cr);
  for (int i = 0; i < 12; ++i) {
    // Ticks every 30 degrees, all gathered in one path and stroked together after the loop.
    const double a = i * M_PI / 6;
    cairo_move_to(cr, 50 + 15 * std::cos(a), 34 + 15 * std::sin(a));
    cairo_line_to(cr, 50 + 18 * std::cos(a), 34 + 18 * std::sin(a));
  }
  SetColour(cr, Hex(0x20262c));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  // A quarter swept in red: the record time.
  cairo_move_to(cr, 50, 34);
  // The arc first draws a line from the centre to its start, and closing the path returns there,
  // which makes a wedge from twelve o'clock to just past three. The hand below points near its far
  // edge.
  cairo_arc(cr, 50, 34, 14, -M_PI / 2, 0.1);
  cairo_close_path(cr);
  SetColour(cr, {1, 0.2, 0.1, 0.6});
  cairo_fill(cr);
  cairo_move_to(cr, 50, 34);
  cairo_line_to(cr, 63, 35);
  SetColour(cr, Hex(0x101010));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  for (double x : {16.0, 24.0})
    Stripe(cr, {x, 24}, {x + 10, 24}, 2, {0.6, 0.9, 1, 0.6}),
        Stripe(cr, {x - 4, 34}, {x + 8, 34}, 2, {0.6, 0.9, 1, 0.6});
}

void RepFree(cairo_t* cr) {
  // The tilt applies to the tool alone; restoring before the ring keeps the later coordinates
  // upright.
  cairo_save(cr);
  cairo_translate(cr, 50, 31);
  cairo_rotate(cr, M_PI / 4);
  const Palette metal{Hex(0xdfe6ea), Hex(0x56626a), Hex(0x0e1214), Hex(0x40ff70), Hex(0x80ff90)};
  Plate(cr, {{-3.5, -18}, {3.5, -18}, {3.5, 18}, {-3.5, 18}}, metal, 1, 1.5);
  cairo_arc(cr, 0, -18, 8, 0, 2 * M_PI);
  // Runs the opposite way round, so under cairo's default winding rule the area shared with the
  // larger circle stays unfilled.
  cairo_arc_negative(cr, 0, -23, 4, 2 * M_PI, 0);
  SetColour(cr, Hex(0xb8c4cc));
  cairo_fill(cr);
  cairo_restore(cr);
  Circle(cr, 50, 31, 24);
  SetColour(cr, Hex(0xff3020));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  // Both ends lie 24 units from the centre, on the ring itself, and the bar crosses the tilted
  // tool at a right angle.
  cairo_move_to(cr, 33, 14);
  cairo_line_to(cr, 67, 48);
  cairo_stroke(cr);
}

}  // namespace

// The badges of a column stand 55 rows apart, so the next one covers the lowest 7 rows of a
// badge, and their captions start right of the badge's last column; the first one stands at
// the window's top edge. The whole design is therefore drawn smaller into the rows and columns
// that stay in view, on black, below a few black rows of its own: that leaves a gap between
// two badges, another before the caption, and the first badge clear of the edge.
constexpr double kTopRows = 4;
// 54 rows in view less 4 black ones leave 50 for the design.
constexpr double kShownRows = 54 - kTopRows;
// 50 / 62 is about 0.81. It applies to both axes, so the design keeps its shape and ends near
// column 81 of 100.
constexpr double kShownScale = kShownRows / kHeight;

// The number must be 1 to 15, as it indexes the rim colours without a check.
Image Badge(int achievement, const BossArt& art) {
  Canvas canvas(kWidth, kHeight);
  cairo_t* cr = canvas.Cr();
  // The shift precedes the scaling, so it measures 4 real rows; the other way round it would
  // shrink to about 3.2.
  cairo_translate(cr, 0, kTopRows);
  cairo_scale(cr, kShownScale, kShownScale);
  static const Colour kRims[15] = {Hex(0xd07a3a), Hex(0x50d080), Hex(0xb060ff), Hex(0xff4040),
                                   Hex(0xffc040), kMetals[0],    kMetals[1],    kMetals[2],
                                   Hex(0xff6a2a), Hex(0x40b8ff), Hex(0xff6040), Hex(0xffe070),
                                   Hex(0x40ff90), Hex(0x80d0ff), Hex(0x40ff70)};
  Plaque(cr, kRims[achievement - 1]);
  switch (achievement) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
      // For the first five achievements the number is also the boss's level.
      BossKill(cr, art, achievement);
      break;
    case 6:
      ScoreMedal(cr, 0, "1K");
      break;
    case 7:
      ScoreMedal(cr, 1, "2K");
      break;
    case 8:
      ScoreMedal(cr, 2, "5K");
      break;
    case 9:
      CanBadge(cr, true);
      break;
    case 10:
      CanBadge(cr, false);
      break;
    case 11:
      HullTank(cr);
      break;
    case 12:
      Perfect(cr);
      break;
    case 13:
      Accuracy(cr);
      break;
    case 14:
      Stopwatch(cr);
      break;
    default:
      RepFree(cr);
      break;
  }
  return canvas.Opaque({0, 0, 0});
}

}  // namespace talvek::artgen
