#include <algorithm>
#include <cmath>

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
  cairo_t* cr = canvas.Cr();
  const double cx = kWidth / 2.0, cy = kHeight / 2.0;
  const ValueNoise noise(700);
  // The burst's body: a tall lens of blue light whose edge flickers with noise, brightest
  // along its vertical axis.
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const double dx = (x - cx) / (kWidth * 0.5);
      const double dy = (y - cy) / (kHeight * 0.5);
      const double angle = std::atan2(dy, dx);
      const double ray = noise.Fractal(static_cast<float>(angle * 9 + 20), 3.0f, 3);
      const double lens = std::hypot(dx * (1.0 + 1.6 * std::fabs(dy)), dy);
      const double reach = 0.62 + 0.38 * ray;
      const double d = lens / reach;
      if (d >= 1) continue;
      const double core = std::exp(-std::pow(dx * 7.0, 2)) * (1 - dy * dy);
      const double body = 1 - d;
      const double n = noise.Fractal(static_cast<float>(x * 0.02), static_cast<float>(y * 0.02), 4);
      const double energy = std::clamp(body * 0.9 + core * 0.9 + (n - 0.5) * 0.3, 0.0, 1.5);
      Colour c = energy < 0.5 ? Mix(Hex(0x0a1a8a), Hex(0x2a6cff), energy / 0.5)
                 : energy < 1.0
                     ? Mix(Hex(0x2a6cff), Hex(0x9ee6ff), (energy - 0.5) / 0.5)
                     : Mix(Hex(0x9ee6ff), Hex(0xffffff), std::min(1.0, (energy - 1.0) / 0.4));
      c.a = Smoothstep(1.0f, 0.55f, static_cast<float>(d));
      canvas.Set(x, y, c);
    }
  }
  cairo_surface_mark_dirty(canvas.Surface());
  // Rays and sparks.
  Rng rng(701);
  cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
  for (int i = 0; i < 40; ++i) {
    const double a = rng.Range(0, 2 * M_PI);
    const double len = rng.Range(0.25, 0.55);
    const double ex = cx + std::cos(a) * kWidth * len * 0.6;
    const double ey = cy + std::sin(a) * kHeight * len * 0.75;
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, ex, ey);
    cairo_pattern_t* fade =
        LinearGradient({cx, cy}, {ex, ey}, {0.7, 0.9, 1, 0.5}, {0.2, 0.4, 1, 0});
    cairo_set_source(cr, fade);
    cairo_set_line_width(cr, rng.Range(1, 3));
    cairo_stroke(cr);
    cairo_pattern_destroy(fade);
  }
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  Glow(cr, cx, cy, 120, {0.8, 0.95, 1, 0.9});
  Glow(cr, cx, cy, 40, {1, 1, 1, 1});
  return canvas.Keyed(key, {4, 8, 30});
}

}  // namespace talvek::artgen
