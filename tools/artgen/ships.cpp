#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "assets/geometry.h"
#include "tools/artgen/art.h"
#include "tools/artgen/paint.h"

namespace talvek::artgen {
namespace {

namespace ship = assets::talvek_ship;

// The talvek's palette: cool gunmetal with teal trim and cyan energy.
const Palette kTalvekPalette{Hex(0xa8b8c8), Hex(0x242e3a), Hex(0x10161e), Hex(0x2fa3a8),
                             Hex(0x6ff2ff)};
// The engines burn blue-white, the colour of their flames.
const Palette kEnginePalette{Hex(0x9aa6b4), Hex(0x2a323e), Hex(0x0c1016), Hex(0x2fa3a8),
                             Hex(0xa8eaff)};
const Rgb kBacking{12, 14, 20};

// The heading of the talvek: up and to the right, along its missiles' flight.
const Vec kHeading = Normalised({15, -10});

// A nozzle's centre: where the flame picture's root lands, between the dim and bright rows.
Vec NozzleCentre(int index) {
  const assets::Offset dim = assets::flame::kDimAt[index];
  const assets::Offset bright = assets::flame::kBrightAt[index];
  return {(dim.x + bright.x) / 2.0 + assets::flame::kRoot.x,
          (dim.y + bright.y) / 2.0 + assets::flame::kRoot.y};
}

// The talvek's own frame: a runs along the heading from midway between the two nozzles, b
// across it to starboard (down and to the right in the picture). portReach below 1 squeezes
// everything beyond the port engine towards it: the far wing of a side view.
struct ShipFrame {
  Vec origin;
  double portEngine = 0;  // b of the port nozzle
  double portReach = 1;

  Vec At(double a, double b) const {
    if (b < portEngine) b = portEngine + (b - portEngine) * portReach;
    return Along(origin, kHeading, a, b);
  }
  std::vector<Vec> Outline(std::initializer_list<Vec> ab) const {
    std::vector<Vec> out;
    for (Vec v : ab) out.push_back(At(v.x, v.y));
    return out;
  }
  Vec Local(Vec p) const {
    const Vec d{p.x - origin.x, p.y - origin.y};
    return {d.x * kHeading.x + d.y * kHeading.y, d.y * kHeading.x - d.x * kHeading.y};
  }
};

// A polygon filled with a gradient from `from` to `to`, for the lit and shadowed facets.
void Facet(cairo_t* cr, const std::vector<Vec>& points, Vec from, Colour a, Vec to, Colour b) {
  Polygon(cr, points);
  cairo_pattern_t* fill = LinearGradient(from, to, a, b);
  cairo_set_source(cr, fill);
  cairo_fill(cr);
  cairo_pattern_destroy(fill);
}

// An engraved panel line: a dark groove with the lit lip below it, crisp at sprite size.
void Groove(cairo_t* cr, const std::vector<Vec>& line, double width, double depth) {
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (int pass = 0; pass < 2; ++pass) {
    cairo_new_path(cr);
    const double shift = pass == 0 ? width * 0.9 : 0;
    for (const Vec& p : line) cairo_line_to(cr, p.x + shift * 0.4, p.y + shift);
    SetColour(cr,
              pass == 0 ? Colour{0.85, 0.93, 1, 0.28 * depth} : Colour{0.02, 0.03, 0.05, depth});
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// Hull plating in the ship's frame, inside `clip`: seams along the heading every `row` pixels
// across, joints across each row staggered every `panel` pixels or so along it, and each
// panel a shade lighter or darker than its neighbours, as welded plates catch the light.
struct PlatingGrid {
  Vec a;  // extent along the heading
  Vec b;  // extent across it
  double row;
  double panel;
  std::uint64_t seed;
};

void Plating(cairo_t* cr, const ShipFrame& f, const std::vector<Vec>& clip,
             const PlatingGrid& grid) {
  Rng rng(grid.seed);
  cairo_save(cr);
  RoundedPolygon(cr, clip, 2);
  cairo_clip(cr);
  for (double b = grid.b.x; b < grid.b.y; b += grid.row) {
    const double next = std::min(b + grid.row, grid.b.y);
    double a = grid.a.x - rng.Range(0, grid.panel);
    while (a < grid.a.y) {
      const double length = grid.panel * rng.Range(0.75, 1.3);
      Polygon(cr, f.Outline({{a, b}, {a + length, b}, {a + length, next}, {a, next}}));
      const double tone = rng.Range(-1, 1);
      SetColour(cr, tone > 0 ? Colour{1, 1, 1, 0.06 * tone} : Colour{0, 0, 0, -0.1 * tone});
      cairo_fill(cr);
      // Some neighbours are one plate: not every joint shows.
      if (a > grid.a.x && rng.Uniform() < 0.7) {
        Groove(cr, f.Outline({{a, b}, {a, next}}), 0.6, 0.4);
      }
      a += length;
    }
    if (b > grid.b.x) Groove(cr, f.Outline({{grid.a.x, b}, {grid.a.y, b}}), 0.6, 0.45);
  }
  cairo_restore(cr);
}

// An access hatch in the ship's frame: a recessed panel with its seam all round.
void Hatch(cairo_t* cr, const ShipFrame& f, double a, double b, double length, double width) {
  const std::vector<Vec> outline =
      f.Outline({{a, b}, {a + length, b}, {a + length, b + width}, {a, b + width}});
  Polygon(cr, outline);
  SetColour(cr, Hex(0x000000, 0.14));
  cairo_fill(cr);
  std::vector<Vec> ring = outline;
  ring.push_back(outline.front());
  Groove(cr, ring, 0.55, 0.6);
}

// A bright edge where a surface turns towards the light.
void Edge(cairo_t* cr, Vec from, Vec to, double width, Colour colour) {
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, from.x, from.y);
  cairo_line_to(cr, to.x, to.y);
  cairo_pattern_t* fade = LinearGradient(from, to, colour, {colour.r, colour.g, colour.b, 0.1});
  cairo_set_source(cr, fade);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
  cairo_pattern_destroy(fade);
  cairo_restore(cr);
}

// Draws the talvek in its own 188 x 151 coordinates: an arrowhead of two swept wings on a
// slim fuselage, the twin engines at the wing roots and the launchers in the nose. detail
// above 1 adds the surface detail of the large view; portReach is the frame's.
void DrawTalvekShape(cairo_t* cr, double detail, double portReach) {
  const Palette& p = kTalvekPalette;
  const Vec back{-kHeading.x, -kHeading.y};
  const Vec n1 = NozzleCentre(0), n2 = NozzleCentre(1);
  ShipFrame f{{(n1.x + n2.x) / 2, (n1.y + n2.y) / 2}, 0, portReach};
  const Vec e1 = f.Local(n1), e2 = f.Local(n2);
  f.portEngine = e1.y;
  const Colour lit = Mix(p.light, Hex(0xffffff), 0.2);
  const Colour shadow = Mix(p.dark, p.seam, 0.35);

  // Wings: the far port wing up and to the left, the near starboard wing below; each a
  // leading facet that catches the light and a darker trailing facet behind the crease.
  const std::vector<Vec> portWing =
      f.Outline({{118, -12}, {2, -72}, {-6, -68}, {-10, -30}, {10, -12}});
  const std::vector<Vec> starboardWing =
      f.Outline({{126, 14}, {46, 101}, {36, 101}, {-4, 62}, {6, 29}, {20, 14}});
  Plate(cr, portWing, p, 0.85, 2);
  Plate(cr, starboardWing, p, 0.72, 2);
  cairo_save(cr);
  RoundedPolygon(cr, portWing, 2);
  cairo_clip(cr);
  Facet(cr, f.Outline({{118, -12}, {2, -72}, {62, -13}}), f.At(100, -16),
        {lit.r, lit.g, lit.b, 0.75}, f.At(10, -66), {lit.r, lit.g, lit.b, 0.3});
  Facet(cr, f.Outline({{62, -13}, {2, -72}, {-6, -68}, {-10, -30}, {10, -12}}), f.At(40, -14),
        {shadow.r, shadow.g, shadow.b, 0.25}, f.At(-6, -60), {shadow.r, shadow.g, shadow.b, 0.6});
  Facet(cr, f.Outline({{-6, -68}, {-10, -30}, {-3, -30}, {1, -64}}), f.At(-6, -50),
        Hex(0x000000, 0.3), f.At(2, -50), Hex(0x000000, 0.15));
  cairo_restore(cr);
  cairo_save(cr);
  RoundedPolygon(cr, starboardWing, 2);
  cairo_clip(cr);
  Facet(cr, f.Outline({{126, 14}, {46, 101}, {62, 16}}), f.At(110, 18), {lit.r, lit.g, lit.b, 0.7},
        f.At(48, 92), {lit.r, lit.g, lit.b, 0.25});
  Facet(cr, f.Outline({{62, 16}, {46, 101}, {36, 101}, {-4, 62}, {6, 29}, {20, 14}}), f.At(40, 20),
        {shadow.r, shadow.g, shadow.b, 0.35}, f.At(16, 84), {shadow.r, shadow.g, shadow.b, 0.9});
  // Flaps along the trailing edges, a shade darker.
  Facet(cr, f.Outline({{36, 101}, {-4, 62}, {3, 58}, {38, 93}}), f.At(20, 90), Hex(0x000000, 0.35),
        f.At(16, 74), Hex(0x000000, 0.2));
  cairo_restore(cr);
  Plating(cr, f, portWing, {{-12, 120}, {-73, -12}, 9, 17, 21});
  Plating(cr, f, starboardWing, {{-6, 128}, {14, 102}, 9, 17, 22});
  Hatch(cr, f, 56, -33, 7, 4);
  Hatch(cr, f, 28, -52, 5, 3.5);
  Hatch(cr, f, 66, 36, 8, 4.5);
  Hatch(cr, f, 38, 66, 6, 4);
  // Wing panel lines: the crease, one seam inside the leading edge and one across the span.
  Groove(cr, f.Outline({{62, -13}, {3, -69}}), 0.9, 0.8);
  Groove(cr, f.Outline({{92, -18}, {22, -55}}), 0.8, 0.55);
  Groove(cr, f.Outline({{18, -47}, {-7, -45}}), 0.8, 0.55);
  Groove(cr, f.Outline({{62, 16}, {46, 98}}), 0.9, 0.8);
  Groove(cr, f.Outline({{100, 24}, {54, 74}}), 0.8, 0.55);
  Groove(cr, f.Outline({{50, 70}, {22, 72}}), 0.8, 0.55);
  Edge(cr, f.At(116, -13), f.At(4, -71), 1.3, {1, 1, 1, 0.85});
  Edge(cr, f.At(124, 15), f.At(47, 99), 1.0, {0.85, 0.95, 1, 0.45});
  // Teal chevrons towards the wing tips.
  Stripe(cr, f.At(26, -58), f.At(-4, -57), 2.2, p.accent);
  Stripe(cr, f.At(40, 86), f.At(18, 80), 2.2, p.accent);

  // The fuselage and the nacelles stand above the wings and shade them down and to the right.
  const std::vector<Vec> fuselage = f.Outline({{-14, -10},
                                               {40, -14},
                                               {100, -13},
                                               {128, -9},
                                               {158, 3},
                                               {128, 16},
                                               {100, 19},
                                               {40, 16},
                                               {-14, 11}});
  std::vector<std::vector<Vec>> raised{fuselage};
  for (Vec e : {e1, e2}) {
    raised.push_back(f.Outline({{e.x + 1, e.y - 7},
                                {e.x + 38, e.y - 6.5},
                                {e.x + 50, e.y - 3},
                                {e.x + 50, e.y + 3},
                                {e.x + 38, e.y + 6.5},
                                {e.x + 1, e.y + 7}}));
  }
  for (const std::vector<Vec>* wing : {&portWing, &starboardWing}) {
    cairo_save(cr);
    RoundedPolygon(cr, *wing, 2);
    cairo_clip(cr);
    for (const std::vector<Vec>& part : raised) {
      for (double reach : {4.0, 2.0}) {
        std::vector<Vec> cast = part;
        for (Vec& v : cast) v = {v.x + reach * 0.6, v.y + reach};
        RoundedPolygon(cr, cast, 3);
        SetColour(cr, Hex(0x000000, 0.3));
        cairo_fill(cr);
      }
    }
    cairo_restore(cr);
  }

  // Engine nacelles along the wing roots, ending in the nozzles where the flames stream out.
  for (int i = 0; i < 2; ++i) {
    const Vec e = i == 0 ? e1 : e2;
    Plate(cr, raised[1 + i], kEnginePalette, 0.95, 3);
    Edge(cr, f.At(e.x + 2, e.y - 5), f.At(e.x + 44, e.y - 4), 1.2, {1, 1, 1, 0.5});
    Stripe(cr, f.At(e.x + 9, e.y - 6.8), f.At(e.x + 9, e.y + 6.8), 1.6, p.accent);
    for (double ring : {18.0, 27.0, 36.0}) {
      Groove(cr, f.Outline({{e.x + ring, e.y - 6.6}, {e.x + ring, e.y + 6.6}}), 0.6, 0.6);
    }
    Groove(cr, f.Outline({{e.x + 2, e.y + 2.5}, {e.x + 44, e.y + 2.2}}), 0.5, 0.45);
  }

  // The fuselage from between the engines to the nose: a lit port flank, a shadowed starboard
  // flank and the dorsal ridge between them.
  Plate(cr, fuselage, p, 1.05, 3);
  cairo_save(cr);
  RoundedPolygon(cr, fuselage, 3);
  cairo_clip(cr);
  Facet(cr, f.Outline({{-14, -12}, {158, 3}, {158, -16}, {-14, -16}}), f.At(60, -14),
        {lit.r, lit.g, lit.b, 0.5}, f.At(60, 1), {lit.r, lit.g, lit.b, 0.05});
  Facet(cr, f.Outline({{-14, 1}, {158, 3}, {158, 22}, {-14, 22}}), f.At(60, 2),
        {shadow.r, shadow.g, shadow.b, 0.2}, f.At(60, 18), {shadow.r, shadow.g, shadow.b, 0.75});
  cairo_restore(cr);
  Plating(cr, f, fuselage, {{-14, 158}, {-15, 20}, 8, 13, 23});
  Edge(cr, f.At(150, 2.5), f.At(-10, 0.5), 1.2, {1, 1, 1, 0.7});
  Groove(cr, f.Outline({{20, -12}, {22, 14}}), 0.8, 0.6);
  Groove(cr, f.Outline({{64, -13}, {66, 17}}), 0.8, 0.6);
  Edge(cr, f.At(126, -10), f.At(40, -13.5), 1.0, {0.9, 0.97, 1, 0.6});
  Stripe(cr, f.At(88, 15.5), f.At(44, 14), 1.6, p.accent);
  Windows(cr, f.At(86, -6), f.At(56, -7), 4, 1.5, Hex(0x9ff6ff));

  // Cockpit canopy behind the nose: a teardrop of glass with a glint.
  const std::vector<Vec> canopy =
      f.Outline({{94, 0}, {104, -4}, {120, -2.5}, {130, 2}, {120, 7}, {104, 8}});
  RoundedPolygon(cr, canopy, 3);
  cairo_pattern_t* glass =
      LinearGradient(f.At(110, -4), f.At(112, 8), Hex(0xc8fbff), Hex(0x072a40));
  cairo_set_source(cr, glass);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(glass);
  SetColour(cr, p.seam);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  Edge(cr, f.At(118, -1.5), f.At(103, -2), 1.1, {1, 1, 1, 0.9});

  // Missile launchers at the two ports: short tubes along the heading, the muzzles lit.
  for (assets::Offset port : {ship::kMissilePortA, ship::kMissilePortB}) {
    const Vec at{static_cast<double>(port.x), static_cast<double>(port.y)};
    const std::vector<Vec> tube{Along(at, kHeading, -12, -2.6), Along(at, kHeading, 2, -2.6),
                                Along(at, kHeading, 2, 2.6), Along(at, kHeading, -12, 2.6)};
    Plate(cr, tube, kEnginePalette, 0.6, 1);
    Light(cr, at, 1.5, Hex(0xffd060));
  }

  // The hardware between the panel lines: a few vents and blocks at sprite size, more and
  // larger in the large view.
  const double hardware = detail > 1 ? 0.8 : 0.6;
  const int pieces = static_cast<int>(detail > 1 ? 8 * detail : 5);
  Detail(cr, fuselage, p, kHeading, hardware, 13, pieces);
  Detail(cr, portWing, p, kHeading, hardware, 11, pieces);
  Detail(cr, starboardWing, p, kHeading, hardware, 12, pieces);
  for (Vec n : {n1, n2}) {
    Nozzle(cr, n, 7, back, kEnginePalette, 6);
    Glow(cr, n.x, n.y, 9, {0.45, 0.9, 1, 0.55});
  }

  // Running lights: red to port, green to starboard, white on the nose.
  Light(cr, f.At(0, -69), 1.5, Hex(0xff3030));
  Light(cr, f.At(40, 99), 1.5, Hex(0x40ff60));
  Light(cr, f.At(155, 3), 1.1, Hex(0xffffff));
}

Image FinishShip(Canvas& canvas, Rgb key, std::uint32_t seed, double weatherScale) {
  Weather(canvas, seed, weatherScale, 0.2);
  return canvas.Keyed(key, kBacking);
}

}  // namespace

Image Talvek(Rgb key) {
  Canvas canvas(ship::kWidth, ship::kHeight);
  DrawTalvek(canvas.Cr());
  return FinishShip(canvas, key, 101, 18);
}

void DrawTalvek(cairo_t* cr) {
  DrawTalvekShape(cr, 1.0, 1.0);
}

Image TintedCopy(const Image& ship, Rgb key, Tint tint) {
  Image out = ship;
  for (Rgb& pixel : out.pixels) {
    if (pixel == key) continue;
    // Keep the ship's shading as brightness and wash it in the tint.
    const double luma = (0.3 * pixel.r + 0.59 * pixel.g + 0.11 * pixel.b) / 255.0;
    const double lift = 0.12 + 0.95 * std::pow(luma, 0.85);
    const auto c = [](double v) {
      return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    const Rgb tinted = tint == Tint::RepairGreen
                           ? Rgb{c(lift * 0.35), c(0.2 + lift * 0.85), c(lift * 0.4)}
                           : Rgb{c(0.25 + lift * 0.85), c(lift * 0.3), c(lift * 0.25)};
    pixel = NudgeOffKey(tinted, key);
  }
  return out;
}

Image LargeShip(Rgb key) {
  namespace large = assets::large_ship;
  Canvas canvas(large::kWidth, large::kHeight);
  cairo_t* cr = canvas.Cr();
  const Vec e1{static_cast<double>(large::kExhaust[0].x),
               static_cast<double>(large::kExhaust[0].y)};
  const Vec e2{static_cast<double>(large::kExhaust[1].x),
               static_cast<double>(large::kExhaust[1].y)};
  // The same ship seen from low on its starboard side: its heading laid along the exhaust's
  // line (right and a little down), stretched along the heading and foreshortened across it so
  // that its two engines lie on the two exhaust lines; the port engine is the far one.
  const Vec heading = Normalised({3, 1});
  const Vec port{heading.y, -heading.x};          // up and a little right in the view
  const Vec talvekPort{kHeading.y, -kHeading.x};  // up and to the left on the talvek
  const Vec far = NozzleCentre(0), near = NozzleCentre(1);
  const Vec d{far.x - near.x, far.y - near.y};
  const Vec e{e2.x - e1.x, e2.y - e1.y};
  const double alongScale = 3.4;
  const double acrossScale =
      (e.x * port.x + e.y * port.y) / (d.x * talvekPort.x + d.y * talvekPort.y);
  const auto map = [&](Vec v) {
    const double a = v.x * kHeading.x + v.y * kHeading.y;
    const double b = v.x * talvekPort.x + v.y * talvekPort.y;
    return Vec{heading.x * a * alongScale + port.x * b * acrossScale,
               heading.y * a * alongScale + port.y * b * acrossScale};
  };
  const Vec cx = map({1, 0}), cy = map({0, 1});
  const Vec shift{e2.x - map(far).x, e2.y - map(far).y};
  cairo_matrix_t m;
  cairo_matrix_init(&m, cx.x, cx.y, cy.x, cy.y, shift.x, shift.y);
  cairo_save(cr);
  cairo_set_matrix(cr, &m);
  DrawTalvekShape(cr, 2.2, 0.55);
  cairo_restore(cr);
  // Seen from the side the near engine shows its whole nacelle: it carries the nozzle back
  // to the first exhaust point.
  const Vec nearDrawn{map(near).x + shift.x, map(near).y + shift.y};
  const double reach = (nearDrawn.x - e1.x) * heading.x + (nearDrawn.y - e1.y) * heading.y;
  const std::vector<Vec> boom{Along(e1, heading, 4, -17), Along(e1, heading, reach + 40, -22),
                              Along(e1, heading, reach + 60, 0), Along(e1, heading, reach + 40, 22),
                              Along(e1, heading, 4, 17)};
  Plate(cr, boom, kEnginePalette, 0.9, 6);
  Detail(cr, boom, kEnginePalette, heading, 1.4, 32, 8);
  Edge(cr, Along(e1, heading, 8, -14), Along(e1, heading, reach + 40, -18), 3, {1, 1, 1, 0.5});
  for (double at : {reach * 0.45, reach * 0.8}) {
    Groove(cr, {Along(e1, heading, at, -19), Along(e1, heading, at, 19)}, 1.6, 0.7);
  }
  Stripe(cr, Along(e1, heading, 40, -18), Along(e1, heading, 40, 18), 5, kTalvekPalette.accent);
  Nozzle(cr, e1, 20, {-heading.x, -heading.y}, kEnginePalette, 14);
  // Hot glow in the nozzles, where the exhaust of the intro begins.
  for (const Vec& p : {e1, e2}) {
    Glow(cr, p.x, p.y, 26, {1.0, 0.75, 0.4, 0.55});
    Glow(cr, p.x, p.y, 10, {1, 1, 1, 0.8});
  }
  return FinishShip(canvas, key, 102, 40);
}

Image HostileFrigate(Rgb key) {
  namespace fr = assets::frigate;
  const Palette hull{Hex(0xa8806e), Hex(0x2e1414), Hex(0x180a0a), Hex(0xd04020), Hex(0xffa040)};
  const Palette engine{Hex(0x9a8c88), Hex(0x2c2222), Hex(0x100808), Hex(0xd04020), Hex(0xffe0a0)};
  Canvas canvas(fr::kWidth, fr::kHeight);
  cairo_t* cr = canvas.Cr();
  const Vec heading = Normalised({-15, 9});  // down and to the left
  const Vec tail{-heading.x, -heading.y};
  const Vec nozzle{(fr::kTrail[0].x + fr::kTrail[2].x) / 2.0, fr::kTrail[0].y - 1.0};

  const std::vector<Vec> body{{4, 76},   {16, 54},  {56, 26},  {92, 27}, {118, 26}, {150, 22},
                              {163, 30}, {162, 54}, {124, 58}, {64, 57}, {60, 74},  {22, 80}};
  const std::vector<Vec> keel{{20, 66},  {62, 54}, {150, 50}, {156, 58},
                              {110, 64}, {60, 72}, {24, 78}};
  const std::vector<Vec> fin{{70, 56}, {112, 58}, {96, 78}, {78, 88}, {66, 84}};
  Plate(cr, fin, hull, 0.6, 2);
  Plate(cr, body, hull, 0.9, 3, {8, heading, 24});
  Detail(cr, body, hull, heading, 0.9, 21, 16);
  Plate(cr, keel, hull, 0.65, 2, {7, heading, 25});
  Detail(cr, keel, hull, heading, 0.8, 22, 6);
  // Dorsal engine pod at the rear, its nozzle opening up and to the right along the trail.
  const std::vector<Vec> pod{Along(nozzle, tail, 1, -5), Along(nozzle, tail, -30, -6),
                             Along(nozzle, tail, -34, 0), Along(nozzle, tail, -30, 6),
                             Along(nozzle, tail, 1, 5)};
  Plate(cr, pod, engine, 0.8, 2);
  Nozzle(cr, nozzle, 5, tail, engine, 4);
  Stripe(cr, {30, 62}, {150, 36}, 1.8, hull.accent);
  // The laser turret on the back.
  Hardpoint(cr, {static_cast<double>(fr::kGun.x), static_cast<double>(fr::kGun.y) + 2.0}, 5.5,
            heading, hull);
  Windows(cr, {34, 56}, {60, 44}, 4, 1.6, Hex(0xffc060));
  Light(cr, {8, 74}, 1.5, Hex(0xffffff));
  Light(cr, {78, 86}, 1.5, Hex(0xff3020));
  Weather(canvas, 103, 14, 0.2);
  return canvas.Keyed(key, kBacking);
}

}  // namespace talvek::artgen
