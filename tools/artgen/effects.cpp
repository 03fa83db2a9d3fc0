#include <algorithm>
#include <cmath>
#include <vector>

#include "assets/geometry.h"
#include "tools/artgen/art.h"
#include "tools/artgen/paint.h"

namespace talvek::artgen {
namespace {

const Rgb kBacking{10, 8, 8};

// Fire colour by temperature, from dark red through orange and yellow to white.
Colour FireRamp(double t) {
  t = std::clamp(t, 0.0, 1.0);
  if (t < 0.3) return Mix(Hex(0x3a0c04), Hex(0xb02808), t / 0.3);
  if (t < 0.6) return Mix(Hex(0xb02808), Hex(0xff8a1a), (t - 0.3) / 0.3);
  if (t < 0.85) return Mix(Hex(0xff8a1a), Hex(0xffe070), (t - 0.6) / 0.25);
  return Mix(Hex(0xffe070), Hex(0xffffff), (t - 0.85) / 0.15);
}

}  // namespace

Image ExplosionFrame(int frame, Rgb key) {
  // Per frame: radius, heat of the core, share of smoke, thinning of the smoke.
  struct Stage {
    double radius, heat, smoke, thin;
  };
  static constexpr Stage kStages[10] = {
      {7, 1.25, 0.0, 0.0},    {11, 1.2, 0.0, 0.0},  {15, 1.1, 0.0, 0.0},   {18, 1.0, 0.05, 0.0},
      {22, 0.95, 0.15, 0.0},  {23, 0.7, 0.45, 0.0}, {23, 0.35, 0.8, 0.05}, {23.5, 0.15, 0.95, 0.15},
      {22.5, 0.05, 1.0, 0.3}, {21, 0.0, 1.0, 0.5}};
  const Stage s = kStages[frame];
  const ValueNoise noise(500);
  Canvas canvas(50, 50);
  const double cx = 24.5, cy = 24.5;
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 50; ++x) {
      const double dx = x - cx, dy = y - cy;
      const double dist = std::hypot(dx, dy);
      const float nx = static_cast<float>(x * 0.16 + frame * 0.7);
      const float ny = static_cast<float>(y * 0.16 - frame * 0.5);
      const double n = noise.Fractal(nx, ny, 4);
      const double edge = s.radius * (0.82 + 0.36 * n);
      const double d = dist / edge;
      if (d >= 1.0) continue;
      const double coverage = Smoothstep(1.0f, 0.8f, static_cast<float>(d));
      // Smoke thins out in noisy holes as it fades.
      const double hole = Smoothstep(static_cast<float>(s.thin), static_cast<float>(s.thin + 0.2),
                                     noise.Fractal(nx * 1.7f + 40, ny * 1.7f, 3));
      const double alpha = coverage * (s.thin > 0 ? hole : 1.0);
      const double heat = s.heat * (1.0 - d * 0.85) + (n - 0.5) * 0.35;
      const Colour fire = FireRamp(heat);
      const double greyLevel = 0.16 + 0.3 * n + 0.18 * (1 - d) - 0.1 * s.thin;
      const Colour smoke{greyLevel, greyLevel * 0.96, greyLevel * 0.92, 1};
      // Smoke takes over from the rim inwards.
      const double smokeShare =
          std::clamp(s.smoke * (0.6 + d * 0.8) - std::max(0.0, heat - 0.7), 0.0, 1.0);
      Colour c = Mix(fire, smoke, smokeShare);
      c.a = alpha;
      canvas.Set(x, y, c);
    }
  }
  cairo_surface_mark_dirty(canvas.Surface());
  if (frame < 5) {
    // The flash: a hot core and short sparks.
    Glow(canvas.Cr(), cx, cy, s.radius * 0.7, {1, 1, 0.85, 0.9 - frame * 0.15});
  }
  return canvas.Keyed(key, kBacking);
}

Image EngineFlame(Flame flame, Rgb key) {
  namespace fl = assets::flame;
  Canvas canvas(fl::kSize, fl::kSize);
  cairo_t* cr = canvas.Cr();
  const Vec root{static_cast<double>(fl::kRoot.x), static_cast<double>(fl::kRoot.y)};
  const Vec dir = Normalised({-15, 10});  // away from the talvek's heading
  const double length = flame == Flame::Dim ? 17 : flame == Flame::Bright ? 24 : 34;
  const double width = flame == Flame::Dim ? 5.0 : flame == Flame::Bright ? 6.5 : 7.0;
  const double brightness = flame == Flame::Dim ? 0.65 : 1.0;
  // Layers from the wide outer plume to the white core, each a tapered teardrop.
  struct Layer {
    double len, wid;
    Colour colour;
  };
  const Layer layers[] = {{1.0, 1.0, Hex(0x2050ff)},
                          {0.85, 0.72, Hex(0x40b0ff)},
                          {0.6, 0.48, Hex(0xa0f0ff)},
                          {0.35, 0.26, Hex(0xffffff)}};
  for (const Layer& layer : layers) {
    const double l = length * layer.len;
    const double w = width * layer.wid;
    const Vec tip = Along(root, dir, l, 0);
    cairo_new_path(cr);
    const Vec a = Along(root, dir, -2, -w * 0.8);
    const Vec b = Along(root, dir, -2, w * 0.8);
    cairo_move_to(cr, a.x, a.y);
    const Vec c1 = Along(root, dir, l * 0.45, -w);
    const Vec c2 = Along(root, dir, l * 0.45, w);
    cairo_curve_to(cr, c1.x, c1.y, Along(root, dir, l * 0.8, -w * 0.3).x,
                   Along(root, dir, l * 0.8, -w * 0.3).y, tip.x, tip.y);
    cairo_curve_to(cr, Along(root, dir, l * 0.8, w * 0.3).x, Along(root, dir, l * 0.8, w * 0.3).y,
                   c2.x, c2.y, b.x, b.y);
    cairo_close_path(cr);
    cairo_pattern_t* fade = cairo_pattern_create_linear(root.x, root.y, tip.x, tip.y);
    const Colour c = Scale(layer.colour, brightness);
    cairo_pattern_add_color_stop_rgba(fade, 0, c.r, c.g, c.b, 1.0);
    cairo_pattern_add_color_stop_rgba(fade, 0.7, c.r, c.g, c.b, 0.85);
    cairo_pattern_add_color_stop_rgba(fade, 1, c.r, c.g, c.b, 0.3);
    cairo_set_source(cr, fade);
    cairo_fill(cr);
    cairo_pattern_destroy(fade);
  }
  if (flame == Flame::Long) {
    // The afterburner's shock diamonds.
    for (double t : {0.35, 0.6, 0.82}) {
      const Vec p = Along(root, dir, length * t, 0);
      Glow(cr, p.x, p.y, 3.2, {1, 1, 1, 0.9});
    }
  }
  Glow(cr, root.x, root.y, 5, {1, 1, 1, 0.9 * brightness});
  return canvas.Keyed(key, {4, 6, 14});
}

Image WarpFlash(Rgb key) {
  constexpr int kWidth = 513, kHeight = 669;
  Canvas canvas(kWidth, kHeight);
  const double cx = kWidth / 2.0, cy = kHeight / 2.0, unit = kWidth / 2.0;
  const ValueNoise noise(700);
  Rng rng(701);
  // The streaks radiating from the core, as a table over the angle: each a thin ray of its own
  // strength and reach, the vertical ones reaching furthest.
  constexpr int kAngles = 2048;
  std::vector<double> rayStrength(kAngles, 0.0), rayReach(kAngles, 0.0);
  for (int i = 0; i < 64; ++i) {
    const double centre = rng.Range(0, kAngles);
    const double width = rng.Range(1.2, 4.5);
    const double strength = 0.9 * std::pow(rng.Uniform(), 1.6) + 0.12;
    const double angle = centre / kAngles * 2 * M_PI;
    const double reach = rng.Range(0.3, 0.85) * (0.7 + 0.5 * std::fabs(std::sin(angle)));
    for (int k = static_cast<int>(centre - 4 * width); k <= static_cast<int>(centre + 4 * width);
         ++k) {
      const int at = (k % kAngles + kAngles) % kAngles;
      const double t = (k - centre) / width;
      const double v = strength * std::exp(-t * t);
      if (v > rayStrength[at]) {
        rayStrength[at] = v;
        rayReach[at] = reach;
      }
    }
  }
  // The energy of each point: a white-hot core, a tall column of light through it, the
  // streaks and a halo whose rim ripples with the angle. The burst ends where the energy falls
  // below the threshold, in its darkest blue, so that it fades into space.
  constexpr double kThreshold = 0.09;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const double px = (x + 0.5 - cx) / unit, py = (y + 0.5 - cy) / unit;
      const double dx = px, dy = (y + 0.5 - cy) / (kHeight / 2.0);
      const double r = std::hypot(dx, dy);  // 1 at the middle of every side of the frame
      const double rp = std::hypot(px, py);
      const double angle = std::atan2(py, px);
      const int slot = static_cast<int>((angle + M_PI) / (2 * M_PI) * kAngles) % kAngles;
      const double ripple = noise.Fractal(static_cast<float>(std::cos(angle) * 2.2 + 40),
                                          static_cast<float>(std::sin(angle) * 2.2 + 7), 3);
      const double flicker =
          noise.Fractal(static_cast<float>(x * 0.03), static_cast<float>(y * 0.012), 3);
      const double core = 1.7 * std::exp(-std::pow(rp / 0.13, 2)) + 0.5 * std::exp(-rp / 0.18);
      const double columnWidth = 0.02 + 0.05 * (1 - std::fabs(dy)) * (0.7 + 0.6 * flicker);
      const double column = 1.3 * std::exp(-std::pow(px / columnWidth, 2)) *
                            std::max(0.0, 1 - std::pow(std::fabs(dy) / 0.96, 2.5));
      const double sheath = 0.35 * std::exp(-std::pow(px / (columnWidth * 3.2), 2)) *
                            std::max(0.0, 1 - std::pow(std::fabs(dy), 1.6));
      const double flare =
          0.5 * std::exp(-std::pow(py / 0.012, 2)) * std::exp(-std::fabs(px) / 0.35);
      const double reach = rayReach[slot];
      const double streak = rayStrength[slot] * std::exp(-std::pow(r / std::max(reach, 0.01), 2)) *
                            Smoothstep(0.02f, 0.15f, static_cast<float>(rp));
      const double rim = 0.74 + 0.26 * ripple;
      const double halo = 0.55 * std::exp(-1.8 * std::pow(r / rim, 2));
      // Everything fades out before the frame's edge, so that nothing is cut off by it.
      const double border = std::max(std::fabs(dx), std::fabs(dy));
      const double fade = Smoothstep(0.995f, 0.86f, static_cast<float>(border));
      const double energy =
          (core + column + sheath + flare + streak + halo + (flicker - 0.5) * 0.04) * fade;
      if (energy < kThreshold * 0.5) continue;
      Colour c = energy < 0.25   ? Mix(Hex(0x020720), Hex(0x0d2ca8), (energy - 0.05) / 0.2)
                 : energy < 0.45 ? Mix(Hex(0x0d2ca8), Hex(0x2a78ff), (energy - 0.25) / 0.2)
                 : energy < 0.8  ? Mix(Hex(0x2a78ff), Hex(0x8fdcff), (energy - 0.45) / 0.35)
                 : energy < 1.25 ? Mix(Hex(0x8fdcff), Hex(0xeafcff), (energy - 0.8) / 0.45)
                                 : Hex(0xffffff);
      c.a = Smoothstep(static_cast<float>(kThreshold * 0.6), static_cast<float>(kThreshold * 1.4),
                       static_cast<float>(energy));
      canvas.Set(x, y, c);
    }
  }
  cairo_surface_mark_dirty(canvas.Surface());
  // Sparks thrown out along the column and the streaks.
  cairo_t* cr = canvas.Cr();
  for (int i = 0; i < 70; ++i) {
    const double a = rng.Range(0, 2 * M_PI), d = std::pow(rng.Uniform(), 0.7) * 0.75;
    const double sx = cx + std::cos(a) * d * unit * 0.8, sy = cy + std::sin(a) * d * kHeight * 0.5;
    Glow(cr, sx, sy, rng.Range(2, 5), {0.75, 0.92, 1, rng.Range(0.5, 0.9)});
  }
  Glow(cr, cx, cy, 70, {1, 1, 1, 0.6});
  return canvas.Keyed(key, {4, 8, 30});
}

}  // namespace talvek::artgen
