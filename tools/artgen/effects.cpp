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
  Canvas canvas(assets::flame::kSize, assets::flame::kSize);
  DrawEngineFlame(canvas.Cr(), flame);
  return canvas.Keyed(key, {4, 6, 14});
}

void DrawEngineFlame(cairo_t* cr, Flame flame) {
  namespace fl = assets::flame;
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
}

Image WarpFlash(Rgb key) {
  constexpr int kWidth = 513, kHeight = 669;
  Canvas canvas(kWidth, kHeight);
  const double cx = kWidth / 2.0, cy = kHeight / 2.0;
  const ValueNoise noise(700);
  Rng rng(701);
  // The rays, as a table over the angle: each a narrow spike of its own strength, the
  // strongest reaching out to the frame's edge.
  constexpr int kAngles = 2048;
  std::vector<double> rays(kAngles, 0.0);
  for (int i = 0; i < 90; ++i) {
    const double centre = rng.Range(0, kAngles);
    const double width = rng.Range(1.5, 6.0);
    const double strength = 0.25 + 0.75 * std::pow(rng.Uniform(), 0.8);
    for (int k = static_cast<int>(centre - 4 * width); k <= static_cast<int>(centre + 4 * width);
         ++k) {
      const double t = (k - centre) / width;
      double& ray = rays[(k % kAngles + kAngles) % kAngles];
      ray = std::max(ray, strength * std::exp(-t * t));
    }
  }
  // Coordinates stretched to the tall frame: 1 at the middle of every side. The burst fills
  // the frame: a halo almost to its sides with the rays spiking out to its edge, so that only
  // the corners and the gaps between the ray tips show the key colour. Its outline stays a
  // bright electric blue, which reads against both the dark sky and the glowing gas.
  const double pixel = 2.0 / kWidth;  // one pixel in these units, across
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const double px = (x + 0.5 - cx) / (kWidth / 2.0), py = (y + 0.5 - cy) / (kHeight / 2.0);
      const double r = std::hypot(px, py);
      const double angle = std::atan2(py, px);
      const int slot = static_cast<int>((angle + M_PI) / (2 * M_PI) * kAngles) % kAngles;
      const double toEdge = 1.0 / std::max(std::fabs(std::cos(angle)), std::fabs(std::sin(angle)));
      const double ripple = noise.Fractal(static_cast<float>(std::cos(angle) * 2.5 + 40),
                                          static_cast<float>(std::sin(angle) * 2.5 + 7), 3);
      // The halo swells a little into the corners, where a round burst would leave the most.
      const double halo = (0.9 + 0.09 * ripple) * (1.0 + 0.18 * (toEdge - 1.0));
      const double outline = halo + rays[slot] * std::max(0.0, 0.985 * toEdge - halo);
      const double coverage = std::clamp((outline - r) / pixel + 0.5, 0.0, 1.0);
      if (coverage <= 0.0) continue;
      const double t = r / outline;  // 0 at the centre, 1 on the outline
      const double flicker =
          noise.Fractal(static_cast<float>(x * 0.03), static_cast<float>(y * 0.012), 3);
      const double rp = std::hypot(px, py * kHeight / kWidth);
      const double body = 0.3 + 0.4 * std::pow(1.0 - t, 1.5);
      const double core = 1.6 * std::exp(-std::pow(rp / 0.12, 2)) + 0.4 * std::exp(-rp / 0.2);
      const double columnWidth = 0.03 + 0.06 * (1 - std::fabs(py)) * (0.7 + 0.6 * flicker);
      const double column = 1.2 * std::exp(-std::pow(px / columnWidth, 2)) *
                            std::max(0.0, 1 - std::pow(std::fabs(py), 2.5));
      const double sheath = 0.3 * std::exp(-std::pow(px / (columnWidth * 3.5), 2)) *
                            std::max(0.0, 1 - std::pow(std::fabs(py), 1.6));
      const double flare =
          0.5 * std::exp(-std::pow(py / 0.015, 2)) * std::exp(-std::fabs(px) / 0.4);
      const double streak =
          0.55 * rays[slot] * (1 - 0.55 * t) * Smoothstep(0.02f, 0.15f, static_cast<float>(rp));
      const double shock = 0.3 * std::exp(-std::pow((r - 0.6) / 0.04, 2)) *
                           (0.55 + 0.45 * flicker) * (1 - rays[slot] * 0.5);
      const double energy =
          body + core + column + sheath + flare + streak + shock + (flicker - 0.5) * 0.06;
      Colour c = energy < 0.45   ? Mix(Hex(0x1238c0), Hex(0x2a70ff), (energy - 0.3) / 0.15)
                 : energy < 0.75 ? Mix(Hex(0x2a70ff), Hex(0x78ccff), (energy - 0.45) / 0.3)
                 : energy < 1.15 ? Mix(Hex(0x78ccff), Hex(0xdcf6ff), (energy - 0.75) / 0.4)
                                 : Mix(Hex(0xdcf6ff), Hex(0xffffff), (energy - 1.15) / 0.3);
      c.a = coverage;
      canvas.Set(x, y, c);
    }
  }
  cairo_surface_mark_dirty(canvas.Surface());
  // Sparks thrown out along the column and the rays.
  cairo_t* cr = canvas.Cr();
  for (int i = 0; i < 70; ++i) {
    const double a = rng.Range(0, 2 * M_PI), d = std::pow(rng.Uniform(), 0.7) * 0.75;
    const double sx = cx + std::cos(a) * d * kWidth * 0.45;
    const double sy = cy + std::sin(a) * d * kHeight * 0.45;
    const double radius = rng.Range(2, 5);  // drawn before the alpha, in every build
    const double alpha = rng.Range(0.5, 0.9);
    Glow(cr, sx, sy, radius, {0.85, 0.96, 1, alpha});
  }
  Glow(cr, cx, cy, 80, {1, 1, 1, 0.65});
  return canvas.Keyed(key, {4, 8, 30});
}

}  // namespace talvek::artgen
