#include <algorithm>
#include <cmath>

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

// Draws the talvek in its own 188 x 151 coordinates; detail grows the surface detail for the
// large view, and portReach below 1 foreshortens the port wing, the far one in a side view.
void DrawTalvekShape(cairo_t* cr, double detail, double portReach) {
  const Palette& p = kTalvekPalette;
  const Vec back{-kHeading.x, -kHeading.y};
  const Vec n1 = NozzleCentre(0);
  const Vec n2 = NozzleCentre(1);
  const Vec portSide{kHeading.y, -kHeading.x};
  const auto tuck = [&](std::vector<Vec> points) {
    for (Vec& v : points) {
      const double b = (v.x - n1.x) * portSide.x + (v.y - n1.y) * portSide.y;
      if (b > 0)
        v = {v.x - portSide.x * b * (1 - portReach), v.y - portSide.y * b * (1 - portReach)};
    }
    return points;
  };

  // Port wing: the broad upper plate, its trailing corner cut along the engine line.
  const std::vector<Vec> portWing = tuck({{6, 32},
                                          {30, 24},
                                          {96, 21},
                                          {128, 24},
                                          {138, 44},
                                          {136, 80},
                                          {60, 82},
                                          {n1.x + 4, n1.y + 8},
                                          {n1.x - 12, n1.y - 17},
                                          {10, 52}});
  // Starboard wing: the lower plate, swept back.
  const std::vector<Vec> starboardWing{{84, 78},   {146, 58},  {150, 98},
                                       {148, 128}, {140, 146}, {118, 148},
                                       {92, 143},  {82, 128},  {n2.x + 10, n2.y + 8}};
  // The spine from the engines to the nose, with the nose wedge that carries the launchers.
  const std::vector<Vec> spine{{n2.x - 2, n2.y - 14},
                               {n1.x + 16, n1.y - 12},
                               {118, 20},
                               {150, 5},
                               {186, 12},
                               {178, 42},
                               {150, 50},
                               {n2.x + 16, n2.y + 2}};
  const double panel = 12 / std::sqrt(detail);
  Plate(cr, portWing, p, 0.85, 3, {panel, kHeading, 21});
  Detail(cr, portWing, p, kHeading, 1.0 / std::sqrt(detail), 11, static_cast<int>(14 * detail));
  Plate(cr, starboardWing, p, 0.8, 3, {panel, kHeading, 22});
  Detail(cr, starboardWing, p, kHeading, 1.0 / std::sqrt(detail), 12,
         static_cast<int>(10 * detail));

  // Armour insets: raised plates that break up the wings.
  const Palette inset{Mix(p.light, Hex(0xffffff), 0.1), Mix(p.dark, p.light, 0.2), p.seam, p.accent,
                      p.glow};
  Plate(cr, tuck({{34, 32}, {108, 28}, {116, 40}, {98, 52}, {48, 56}}), inset, 0.95, 2,
        {panel, kHeading, 26});
  Plate(cr, {{102, 96}, {140, 80}, {143, 120}, {134, 136}, {106, 134}}, inset, 0.9, 2,
        {panel, kHeading, 27});
  // Engine nacelles under the spine, ending in the nozzles where the flames stream out.
  for (Vec n : {n1, n2}) {
    const std::vector<Vec> nacelle{Along(n, kHeading, 2, -8), Along(n, kHeading, 44, -7),
                                   Along(n, kHeading, 48, 0), Along(n, kHeading, 44, 7),
                                   Along(n, kHeading, 2, 8)};
    Plate(cr, nacelle, kEnginePalette, 0.9, 2);
    Stripe(cr, Along(n, kHeading, 14, -7), Along(n, kHeading, 14, 7), 2.0, p.accent);
  }
  Plate(cr, spine, p, 1.05, 3, {panel * 0.8, kHeading, 23});
  Detail(cr, spine, p, kHeading, 1.0 / std::sqrt(detail), 13, static_cast<int>(12 * detail));
  for (Vec n : {n1, n2}) Nozzle(cr, n, 7.5, back, kEnginePalette, 6);

  // Trim: teal stripes along the wings and the spine.
  const std::vector<Vec> portTrim = tuck({{22, 30}, {120, 26}, {10, 40}});
  Stripe(cr, portTrim[0], portTrim[1], 2.2, p.accent);
  Stripe(cr, {96, 140}, {140, 138}, 2.2, p.accent);
  Stripe(cr, Along({110, 52}, kHeading, -30, 0), Along({110, 52}, kHeading, 40, 0), 1.6,
         Hex(0x1c262f));

  // Cockpit canopy behind the nose.
  cairo_save(cr);
  cairo_translate(cr, 140, 34);
  cairo_rotate(cr, std::atan2(kHeading.y, kHeading.x));
  cairo_scale(cr, 1.0, 0.45);
  Circle(cr, 0, 0, 14);
  cairo_restore(cr);
  cairo_pattern_t* glass = LinearGradient({130, 24}, {150, 44}, Hex(0xbff8ff), Hex(0x0b3a52));
  cairo_set_source(cr, glass);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(glass);
  SetColour(cr, p.seam);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);

  // Missile launchers at the two ports.
  for (assets::Offset port : {ship::kMissilePortA, ship::kMissilePortB}) {
    const Vec at{static_cast<double>(port.x), static_cast<double>(port.y)};
    const std::vector<Vec> tube{Along(at, kHeading, -9, -3), Along(at, kHeading, 3, -3),
                                Along(at, kHeading, 3, 3), Along(at, kHeading, -9, 3)};
    Plate(cr, tube, kEnginePalette, 0.7, 1);
    Light(cr, at, 1.6, Hex(0xffe070));
  }

  // Running lights: red to port, green to starboard, white on the nose.
  Light(cr, portTrim[2], 1.6, Hex(0xff3030));
  Light(cr, {144, 140}, 1.6, Hex(0x40ff60));
  Light(cr, {182, 14}, 1.2, Hex(0xffffff));
  Windows(cr, Along({100, 56}, kHeading, -20, -4), Along({100, 56}, kHeading, 24, -4), 6, 1.6,
          Hex(0x9ff6ff));
}

Image FinishShip(Canvas& canvas, Rgb key, std::uint32_t seed, double weatherScale) {
  Weather(canvas, seed, weatherScale, 0.2);
  return canvas.Keyed(key, kBacking);
}

}  // namespace

Image Talvek(Rgb key) {
  Canvas canvas(ship::kWidth, ship::kHeight);
  DrawTalvekShape(canvas.Cr(), 1.0, 1.0);
  return FinishShip(canvas, key, 101, 18);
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
  Plate(cr, boom, kEnginePalette, 0.9, 6, {14, heading, 31});
  Detail(cr, boom, kEnginePalette, heading, 1.4, 32, 20);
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
