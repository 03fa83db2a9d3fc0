/*
 * Paints one boss picture per level from a table of shapes. A design function fills a BossDesign
 * with outlines, engines, window rows, lights and cores, and Boss turns it into pixels in a fixed
 * order: plates with their detail, stripes, nozzles, windows, lights, cores, and finally the
 * weapons. The weapon positions and the canvas size come from assets::kBosses, while the outlines
 * are literal, so the two must be kept in step by hand. Random detail takes its seeds from the
 * level, so each boss has its own run of them.
 */
#include <cmath>

#include "assets/geometry.h"
#include "tools/artgen/art.h"
#include "tools/artgen/paint.h"

// The five bosses all face left, towards the player. Each is built on its hit boxes, with a
// hardpoint at every gun point it uses, and grows in size, spikes and heat level by level.
namespace talvek::artgen {
namespace {

struct HullPart {
  std::vector<Vec> outline;
  // Passed to Plate for each part. The main hulls use 1.0, fins and other parts at the back less,
  // and raised parts such as a casemate or command deck up to 1.15.
  double shade;
  // Boss asks Detail for two thirds of this number, rounded down.
  int details;
};

struct EngineNozzle {
  Vec at;
  double radius;
};

// Points are pixels in the boss's own picture, from the top left with y downwards. That is the
// space of the gun points in kBosses too, which Boss uses without any conversion but the number
// type.
struct BossDesign {
  Palette palette;
  std::vector<HullPart> parts;        // back to front
  std::vector<EngineNozzle> nozzles;  // rear engines, facing right
  // Each pair holds the two ends of a row; the number of windows follows from its length.
  std::vector<std::pair<Vec, Vec>> windowRows;
  std::vector<std::pair<Vec, Vec>> stripes;
  std::vector<Vec> lights;
  // Each pair is a centre and a radius. The dark socket and the glow drawn around it reach
  // further, to 1.15 and 2.4 times the radius.
  std::vector<std::pair<Vec, double>> cores;  // glowing reactor vents
  Colour windowColour;
  Colour lightColour;
};

const Vec kForward{-1, 0};

BossDesign Sovrak() {
  BossDesign d;
  d.palette = {Hex(0xb88a5c), Hex(0x2e1c10), Hex(0x160c06), Hex(0xe07020), Hex(0xff8a30)};
  // List order is paint order. The fins come first so that the main hull, with its top edge at y
  // 94 and bottom edge at y 352, covers their roots at y 100 and 345.
  d.parts = {
      {{{330, 100}, {395, 28}, {430, 30}, {470, 100}}, 0.7, 10},    // dorsal fin
      {{{330, 345}, {420, 388}, {450, 384}, {482, 345}}, 0.6, 8},   // ventral fin
      {{{500, 140}, {556, 150}, {560, 305}, {500, 318}}, 0.7, 14},  // engine block
      {{{248, 122},
        {292, 94},
        {472, 94},
        {516, 128},
        {520, 322},
        {480, 352},
        {292, 352},
        {248, 318}},
       1.0,
       90},
      {{{4, 146}, {40, 120}, {258, 116}, {266, 176}, {40, 172}}, 0.95, 40},   // ram prow
      {{{60, 170}, {230, 172}, {200, 196}, {90, 190}}, 0.7, 10},              // prow keel
      {{{300, 130}, {440, 124}, {450, 190}, {300, 196}}, 1.15, 30},           // armoured casemate
      {{{262, 104}, {330, 74}, {470, 78}, {506, 118}, {300, 120}}, 0.9, 16},  // upper shoulder
      {{{262, 338}, {300, 326}, {504, 326}, {470, 366}, {330, 372}}, 0.75, 16},  // lower shoulder
  };
  d.cores = {{{400, 262}, 16}, {{150, 146}, 7}};
  d.nozzles = {{{556, 180}, 16}, {{556, 228}, 18}, {{556, 276}, 16}};
  d.windowRows = {{{320, 250}, {460, 250}}, {{320, 300}, {460, 300}}, {{60, 140}, {240, 138}}};
  d.stripes = {{{260, 116}, {260, 176}}, {{300, 330}, {470, 330}}};
  d.lights = {{6, 146}, {410, 32}, {440, 382}};
  d.windowColour = Hex(0xffc060);
  d.lightColour = Hex(0xff5020);
  return d;
}

BossDesign Elvaris() {
  BossDesign d;
  d.palette = {Hex(0x90b09a), Hex(0x142a1e), Hex(0x08140c), Hex(0x30c070), Hex(0x60ff90)};
  // The hangar's top edge is at y 232 while the hull's lower edge lies at about 242 to 244, so the
  // later hull overlaps it and no gap shows between them.
  d.parts = {
      {{{560, 104}, {610, 34}, {690, 30}, {730, 104}}, 0.75, 16},  // tower
      {{{520, 232}, {772, 232}, {796, 300}, {766, 396}, {570, 402}, {530, 320}},
       0.8,
       60},                                                         // hangar
      {{{610, 396}, {660, 470}, {700, 470}, {730, 396}}, 0.6, 10},  // keel fin
      {{{110, 178}, {300, 108}, {700, 98}, {808, 128}, {800, 242}, {300, 246}, {190, 220}},
       1.0,
       110},
      {{{30, 160}, {150, 150}, {150, 166}, {40, 170}}, 0.8, 4},  // antenna
      {{{60, 205}, {170, 192}, {170, 206}, {60, 214}}, 0.8, 4},
      {{{330, 120}, {520, 112}, {540, 150}, {340, 158}}, 1.15, 20},  // command deck
      {{{800, 140}, {850, 150}, {852, 232}, {800, 238}}, 0.7, 10},   // engines
  };
  // The first two sit at the rear of the engine block, the other two at the rear of the hangar
  // below.
  d.nozzles = {{{852, 168}, 18}, {{852, 212}, 18}, {{796, 290}, 16}, {{790, 350}, 16}};
  d.windowRows = {{{560, 200}, {780, 198}}, {{600, 330}, {740, 330}}, {{360, 180}, {500, 176}}};
  d.stripes = {{{200, 200}, {780, 214}}, {{560, 260}, {770, 260}}};
  d.lights = {{30, 164}, {60, 210}, {650, 32}, {680, 468}};
  d.cores = {{{650, 300}, 18}};
  d.windowColour = Hex(0xa0ffc0);
  d.lightColour = Hex(0x60ff90);
  return d;
}

BossDesign Tyvan() {
  BossDesign d;
  d.palette = {Hex(0x9c84b8), Hex(0x1c1030), Hex(0x0c0616), Hex(0xb040e0), Hex(0xff60e0)};
  // The bridge tower comes after the hull because its base, at y 152, reaches below the hull's top
  // edge and has to lie over it.
  d.parts = {
      {{{640, 142}, {712, 48}, {752, 46}, {790, 142}}, 0.7, 12},    // dorsal fin
      {{{640, 254}, {716, 350}, {756, 352}, {790, 252}}, 0.6, 12},  // ventral fin
      {{{110, 196},
        {210, 148},
        {330, 140},
        {790, 138},
        {890, 168},
        {892, 234},
        {790, 262},
        {330, 252},
        {210, 240}},
       1.0,
       120},
      {{{166, 72}, {246, 46}, {352, 56}, {366, 152}, {176, 152}}, 1.1, 40},  // bridge tower
      {{{196, 52}, {232, 14}, {246, 16}, {236, 52}}, 0.8, 4},                // sensor mast
      {{{880, 160}, {914, 170}, {914, 232}, {880, 240}}, 0.7, 6},            // engines
      {{{300, 186}, {470, 182}, {480, 230}, {300, 226}}, 1.15, 16},          // gun mount
  };
  d.nozzles = {{{914, 186}, 14}, {{914, 218}, 14}};
  d.windowRows = {{{200, 90}, {340, 84}}, {{200, 120}, {350, 118}}, {{520, 170}, {860, 176}}};
  d.stripes = {{{220, 200}, {880, 200}}};
  d.lights = {{110, 196}, {236, 18}, {732, 48}, {736, 350}};
  // Both cores are centred on the stripe at y 200. Boss paints cores after stripes, so the stripe
  // seems to pass behind them.
  d.cores = {{{600, 200}, 14}, {{700, 200}, 14}};
  d.windowColour = Hex(0xf0a0ff);
  d.lightColour = Hex(0xff60e0);
  return d;
}

BossDesign Ostrane() {
  BossDesign d;
  d.palette = {Hex(0xb06a64), Hex(0x280808), Hex(0x140406), Hex(0xff2a20), Hex(0xff4030)};
  d.parts = {
      {{{600, 124}, {690, 22}, {730, 20}, {762, 124}}, 0.7, 14},    // dorsal blade
      {{{600, 246}, {690, 344}, {722, 346}, {764, 250}}, 0.6, 14},  // ventral blade
      {{{438, 128}, {760, 116}, {872, 148}, {878, 236}, {780, 262}, {438, 248}}, 1.0, 110},
      {{{40, 118}, {200, 94}, {562, 88}, {566, 144}, {200, 142}}, 0.95, 60},    // spine lance
      {{{316, 132}, {456, 132}, {460, 236}, {384, 242}, {322, 194}}, 1.1, 36},  // weapons chin
      {{{322, 188}, {230, 222}, {214, 216}, {320, 170}}, 0.8, 4},               // mandibles
      {{{330, 214}, {250, 264}, {236, 258}, {340, 228}}, 0.7, 4},
  };
  d.nozzles = {{{878, 170}, 16}, {{878, 214}, 16}};
  d.windowRows = {{{80, 120}, {540, 114}}, {{520, 170}, {840, 176}}, {{520, 220}, {820, 222}}};
  d.stripes = {{{460, 150}, {860, 158}}, {{210, 96}, {210, 142}}};
  // The lights sit on or next to outline points, here the lance tip, both mandible tips and the
  // two blade tips. Moving one of those outlines means moving its light.
  d.lights = {{40, 118}, {214, 216}, {236, 258}, {710, 22}, {706, 344}};
  d.cores = {{{640, 200}, 20}, {{160, 118}, 6}};
  d.windowColour = Hex(0xff8a70);
  d.lightColour = Hex(0xff2a20);
  return d;
}

BossDesign Brevannon() {
  BossDesign d;
  d.palette = {Hex(0x7a7468), Hex(0x0c0b08), Hex(0x040302), Hex(0xe0b040), Hex(0xff6a20)};
  // The core block goes down before both hulls: the upper one covers its top strip and the lower
  // one its bottom, which leaves the middle band in view.
  d.parts = {
      {{{500, 86}, {560, 6}, {584, 6}, {640, 86}}, 0.7, 10},  // spires
      {{{680, 86}, {770, 16}, {790, 20}, {800, 96}}, 0.6, 10},
      {{{330, 90}, {372, 34}, {384, 36}, {410, 88}}, 0.55, 6},
      {{{690, 340}, {800, 420}, {812, 414}, {752, 330}}, 0.55, 6},
      {{{540, 338}, {610, 590}, {632, 590}, {690, 338}}, 0.6, 14},  // ventral spike
      {{{380, 338}, {420, 470}, {436, 470}, {470, 338}}, 0.5, 6},
      {{{396, 166}, {790, 166}, {800, 250}, {396, 250}}, 0.85, 50},  // core block
      {{{430, 230}, {752, 228}, {784, 280}, {752, 344}, {450, 344}, {398, 300}},
       0.95,
       70},  // lower hull
      {{{278, 88}, {760, 76}, {830, 104}, {832, 182}, {800, 188}, {286, 180}, {246, 136}},
       1.0,
       100},                                                                    // upper hull
      {{{170, 100}, {210, 82}, {300, 80}, {300, 120}, {210, 118}}, 0.9, 10},    // drone arm
      {{{236, 210}, {280, 190}, {420, 184}, {420, 238}, {280, 232}}, 0.9, 14},  // web prong
      {{{820, 120}, {900, 130}, {904, 300}, {820, 320}}, 0.7, 20},              // engine block
  };
  d.nozzles = {{{904, 160}, 18}, {{904, 212}, 20}, {{904, 266}, 18}};
  d.windowRows = {{{320, 150}, {780, 146}}, {{480, 300}, {740, 300}}, {{440, 200}, {780, 200}}};
  d.stripes = {{{300, 100}, {820, 96}}, {{450, 332}, {760, 332}}, {{286, 176}, {800, 184}}};
  d.lights = {{572, 8}, {780, 20}, {620, 586}, {428, 466}};
  // The window row at y 200 runs through all three cores. They are painted later, so windows and
  // glows that fall inside them are hidden.
  d.cores = {{{600, 208}, 30}, {{700, 208}, 18}, {{520, 208}, 18}};
  d.windowColour = Hex(0xff9a40);
  d.lightColour = Hex(0xff4a10);
  return d;
}

}  // namespace

// The level counts from 1 and must have an entry in kBosses, which is indexed first. The key marks
// transparent pixels in the finished picture.
Image Boss(int level, Rgb key) {
  const assets::BossGeometry& geometry = assets::kBosses[level - 1];
  const BossDesign design = level == 1   ? Sovrak()
                            : level == 2 ? Elvaris()
                            : level == 3 ? Tyvan()
                            : level == 4 ? Ostrane()
                                         : Brevannon();
  Canvas canvas(geometry.width, geometry.height);
  cairo_t* cr = canvas.Cr();
  const Palette& p = design.palette;
  // Each part takes two seeds, so level 1 uses 1101 to 1118 for its nine parts. The longest list
  // has twelve parts, or 24 seeds, so levels never share one. Inserting or reordering parts shifts
  // the seeds of those after it and so changes their detail.
  std::uint64_t seed = 1000 + 100 * level;
  const double detailScale = 1.4 + 0.15 * level;
  const double panelSize = 16 + 2 * level;
  for (const HullPart& part : design.parts) {
    Plate(cr, part.outline, p, part.shade, 4, {panelSize, kForward, ++seed});
    // Multiplying before dividing matters in whole numbers: 10 details become 6, whereas 2 / 3 on
    // its own would be 0.
    Detail(cr, part.outline, p, kForward, detailScale, ++seed, part.details * 2 / 3);
  }
  for (const auto& [from, to] : design.stripes) {
    // The broad faint band goes under the narrow solid one, so the line has a soft edge.
    Stripe(cr, from, to, 5, {p.accent.r, p.accent.g, p.accent.b, 0.25});
    Stripe(cr, from, to, 2, p.accent);
  }
  for (const EngineNozzle& n : design.nozzles)
    Nozzle(cr, n.at, n.radius, {1, 0}, p, n.radius * 0.8);
  for (const auto& [from, to] : design.windowRows) {
    // About one window per 9 pixels, rounded down: a row 140 long gets 15.
    const int count = static_cast<int>(std::hypot(to.x - from.x, to.y - from.y) / 9);
    Windows(cr, from, to, count, 2.2, design.windowColour);
    for (int i = 0; i < count; i += 3) {
      // Spreads the positions from end to end, so with 15 windows the glow for i = 12 sits at
      // 12/14 of the row. A single window would divide by zero, so it takes the middle.
      const double t = count > 1 ? static_cast<double>(i) / (count - 1) : 0.5;
      const Colour w = design.windowColour;
      Glow(cr, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, 9,
           {w.r, w.g, w.b, 0.25});
    }
  }
  for (Vec l : design.lights) Light(cr, l, 2.2, design.lightColour);
  for (const auto& [at, radius] : design.cores) {
    // A slightly larger disc in the seam colour leaves a dark rim around the core: radius 16 gets
    // a socket of 18.4.
    Circle(cr, at.x, at.y, radius * 1.15);
    SetColour(cr, p.seam);
    cairo_fill(cr);
    Circle(cr, at.x, at.y, radius);
    cairo_pattern_t* core = cairo_pattern_create_radial(at.x, at.y, 0, at.x, at.y, radius);
    cairo_pattern_add_color_stop_rgb(core, 0, 1, 1, 0.9);
    cairo_pattern_add_color_stop_rgb(core, 0.4, p.glow.r, p.glow.g, p.glow.b);
    cairo_pattern_add_color_stop_rgb(core, 1, p.glow.r * 0.3, p.glow.g * 0.3, p.glow.b * 0.3);
    cairo_set_source(cr, core);
    cairo_fill(cr);
    cairo_pattern_destroy(core);
    Glow(cr, at.x, at.y, radius * 2.4, {p.glow.r, p.glow.g, p.glow.b, 0.45});
  }
  // Hardpoints at the gun points; the bombardment gun and the drone bay are the heaviest.
  const auto at = [](assets::Offset o) {
    return Vec{static_cast<double>(o.x), static_cast<double>(o.y)};
  };
  // An x of zero means that the boss lacks this weapon, so a gun point must have a non-zero x to
  // be drawn. The same test guards the other weapons. Each hardpoint keeps the boss's first four
  // palette colours and swaps the last for one that tells the weapon apart.
  if (geometry.beam.x)
    Hardpoint(cr, at(geometry.beam), 9, kForward,
              {p.light, p.dark, p.seam, p.accent, Hex(0xff3030)});
  if (geometry.web.x)
    Hardpoint(cr, at(geometry.web), 10, kForward,
              {p.light, p.dark, p.seam, p.accent, Hex(0x40e0ff)});
  // Where the bolt shares the beam's gun point, the beam's hardpoint stands for both; a second one
  // would be painted over it.
  if (geometry.boltTrace.x &&
      (geometry.boltTrace.x != geometry.beam.x || geometry.boltTrace.y != geometry.beam.y)) {
    Hardpoint(cr, at(geometry.boltTrace), 8, kForward,
              {p.light, p.dark, p.seam, p.accent, Hex(0xfff060)});
  }
  if (geometry.droneLaunch.x) {
    const Vec bay = at(geometry.droneLaunch);
    cairo_rectangle(cr, bay.x - 12, bay.y - 7, 24, 14);
    SetColour(cr, p.seam);
    cairo_fill(cr);
    // The bright opening is 3 pixels smaller on every side than the dark rectangle, which leaves a
    // frame.
    cairo_rectangle(cr, bay.x - 9, bay.y - 4, 18, 8);
    SetColour(cr, Hex(0xffd060));
    cairo_fill(cr);
    Glow(cr, bay.x, bay.y, 22, {1, 0.8, 0.4, 0.6});
  }
  if (geometry.bombard.x) {
    const Vec gun = at(geometry.bombard);
    // The barrel runs 70 pixels forward from the gun point and tapers from 16 high to 10 at the
    // muzzle. The hardpoint follows it, so that it lies over the wide end.
    const std::vector<Vec> barrel{
        {gun.x - 70, gun.y - 5}, {gun.x, gun.y - 8}, {gun.x, gun.y + 8}, {gun.x - 70, gun.y + 5}};
    Plate(cr, barrel, p, 0.8, 2);
    Hardpoint(cr, gun, 13, kForward, {p.light, p.dark, p.seam, p.accent, Hex(0x60fff0)});
  }
  // Works on the whole canvas, so it comes after the last shape and before Keyed reads the pixels.
  Weather(canvas, static_cast<std::uint32_t>(2000 + level), 40, 0.25);
  return canvas.Keyed(key, {10, 10, 14});
}

}  // namespace talvek::artgen
