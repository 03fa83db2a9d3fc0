#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "tools/artgen/canvas.h"
#include "tools/artgen/noise.h"

// The shared vocabulary of the ship art: metal plates lit from the upper left, panel seams,
// small surface details, weapon hardpoints, engine nozzles and lights. Every ship of the game
// is built from these, which keeps the fleet in one style.
namespace talvek::artgen {

struct Palette {
  Colour light;   // lit metal
  Colour dark;    // shadowed metal
  Colour seam;    // panel seams and outlines
  Colour accent;  // trim stripes
  Colour glow;    // energy: lights, nozzles, emitters
};

// Hull plating inside a plate: panels of `size` pixels across, laid along `axis`.
struct Panels {
  double size = 0;  // 0: a plain plate
  Vec axis{1, 0};
  std::uint64_t seed = 0;
};

// A hull plate: a polygon filled with metal lit from above, plated in panels, with a bevelled
// rim and a seam outline.
void Plate(cairo_t* cr, const std::vector<Vec>& outline, const Palette& palette, double shade = 1.0,
           double corner = 2.0, const Panels& panels = {});

// Panel seams and small raised details inside a plate, laid along the given axis.
void Detail(cairo_t* cr, const std::vector<Vec>& outline, const Palette& palette, Vec axis,
            double scale, std::uint64_t seed, int count);

// A stripe of the accent colour between two points.
void Stripe(cairo_t* cr, Vec from, Vec to, double width, Colour colour);

// A weapon hardpoint: a turret ring with a glowing emitter, its barrel pointing along dir.
void Hardpoint(cairo_t* cr, Vec at, double radius, Vec dir, const Palette& palette);

// An engine nozzle at `at`, its opening facing along dir, glowing inside.
void Nozzle(cairo_t* cr, Vec at, double radius, Vec dir, const Palette& palette, double length);

// A small running light with a glow.
void Light(cairo_t* cr, Vec at, double radius, Colour colour);

// A window strip: a row of lit windows between two points.
void Windows(cairo_t* cr, Vec from, Vec to, int count, double size, Colour colour);

// Weathering: darkens and mottles every covered pixel by fractal noise, so that large plates
// do not look like flat gradients.
void Weather(Canvas& canvas, std::uint32_t seed, double scale, double strength);

Vec Normalised(Vec v);
Vec Along(Vec origin, Vec axis, double a, double b);  // origin + a * axis + b * normal(axis)

}  // namespace talvek::artgen
