/*
 * Computes three large backdrops from value noise and seeded random draws. The soft gas or fire is
 * shaded on a coarse float grid, enlarged to full size, and then overlaid with sharp details such
 * as stars, planets or debris. Paint order matters throughout: star light is weakened by the
 * brightness already in the picture, so gas must be there first, while canvases laid on later
 * cover what is beneath them. The noise and the random streams start from fixed numbers, so
 * adding, removing or reordering a draw changes everything drawn later from the same stream.
 */
#include <algorithm>
#include <cmath>

#include "assets/geometry.h"
#include "tools/artgen/art.h"
#include "tools/artgen/paint.h"

namespace talvek::artgen {
namespace {

// Channels are not limited to 1: layers may add up beyond it, and the excess is cut in ToByte when
// a pixel is stored.
struct Rgbf {
  float r = 0, g = 0, b = 0;
};

Rgbf operator+(Rgbf a, Rgbf b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b};
}
Rgbf operator*(Rgbf a, float k) {
  return {a.r * k, a.g * k, a.b * k};
}
// The weight is not clamped, so t above 1 overshoots b; callers keep it in range themselves.
Rgbf MixF(Rgbf a, Rgbf b, float t) {
  return a * (1 - t) + b * t;
}
Rgbf FromHex(unsigned rgb) {
  return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f};
}

// A float picture at a fraction of the final size: the soft clouds are computed here and
// enlarged, so that the large backdrops cost little more than their star fields.
struct Field {
  // Width and height count grid points, while step is the distance between two of them in picture
  // pixels. At does no bounds check.
  int width, height, step;
  std::vector<Rgbf> pixels;
  Rgbf& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  Rgbf At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

template <typename Shade>
Field MakeField(int width, int height, int step, Shade shade) {
  // Two extra points per axis, because Sample also reads the right and lower neighbour. With
  // height 1075 and step 2 there are 537 + 2 = 539 rows; picture row 1074 falls on grid row 537
  // and reads 538, the last one. One extra row would be too few for such an odd size.
  Field f{width / step + 2, height / step + 2, step, {}};
  f.pixels.resize(static_cast<std::size_t>(f.width) * f.height);
  for (int y = 0; y < f.height; ++y) {
    // The shader gets picture coordinates, not grid indices, so changing the step alters the
    // sharpness but leaves the clouds where they are.
    for (int x = 0; x < f.width; ++x)
      f.At(x, y) = shade(static_cast<float>(x * step), static_cast<float>(y * step));
  }
  return f;
}

// Adding 0.5 rounds to the nearest value. Clamping comes before the cast, as converting a float
// outside the byte's range is undefined.
std::uint8_t ToByte(float v) {
  return static_cast<std::uint8_t>(std::clamp(v * 255.0f + 0.5f, 0.0f, 255.0f));
}

// The field's value at a point of the picture, interpolated between its grid points.
Rgbf Sample(const Field& f, int x, int y) {
  const float inv = 1.0f / f.step;
  const float fx = x * inv, fy = y * inv;
  // Truncation serves as floor here because x and y are not negative. With step 4, x = 7 gives
  // 1.75: grid column 1, and a weight of 0.75 for column 2.
  const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  const float tx = fx - x0, ty = fy - y0;
  const Rgbf a = MixF(f.At(x0, y0), f.At(x0 + 1, y0), tx);
  const Rgbf b = MixF(f.At(x0, y0 + 1), f.At(x0 + 1, y0 + 1), tx);
  return MixF(a, b, ty);
}

// Enlarges the field bilinearly into the picture, with a faint grain against banding.
Image Enlarge(const Field& f, int width, int height, std::uint32_t seed) {
  Image image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgbf c = Sample(f, x, y);
      // The grain is a hash of the position and the seed rather than a draw from a generator, so a
      // pixel's grain doesn't depend on the order in which pixels are visited.
      std::uint32_t h = (static_cast<std::uint32_t>(x) * 0x9e3779b1u) ^
                        (static_cast<std::uint32_t>(y) * 0x85ebca6bu) ^ seed;
      h ^= h >> 13;
      h *= 0xc2b2ae35u;
      h ^= h >> 16;
      // At most 0.75 of one byte step up or down, just enough to break up the flat bands of a slow
      // gradient. All three channels get the same amount, so the hue stays.
      const float grain = ((h & 0xff) / 255.0f - 0.5f) * (1.5f / 255.0f);
      image.At(x, y) = {ToByte(c.r + grain), ToByte(c.g + grain), ToByte(c.b + grain)};
    }
  }
  return image;
}

// Adds a star's light; bright gas in front of the star hides it.
void AddLight(Image& image, int x, int y, Rgbf c) {
  // Callers spread a star over its neighbours without clipping, so light beyond the border is
  // dropped here.
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
  Rgb& p = image.At(x, y);
  // Weighted luminance, 0 to 1. At 0.25 a star keeps 60 percent of its light, and from 0.625
  // upwards nothing is left. Light added earlier counts too, so overlapping stars weaken each
  // other.
  const float lum = (0.3f * p.r + 0.59f * p.g + 0.11f * p.b) / 255.0f;
  c = c * std::max(0.0f, 1.0f - lum * 1.6f);
  p = {ToByte(p.r / 255.0f + c.r), ToByte(p.g / 255.0f + c.g), ToByte(p.b / 255.0f + c.b)};
}

Rgbf StarColour(Rng& rng) {
  // The limits are cumulative: 15 percent orange, 20 percent cream, 40 percent near white and the
  // rest blue. Exactly one draw is used per call.
  const double t = rng.Uniform();
  if (t < 0.15) return {1.0f, 0.75f, 0.55f};
  if (t < 0.35) return {1.0f, 0.93f, 0.8f};
  if (t < 0.75) return {0.95f, 0.97f, 1.0f};
  return {0.7f, 0.82f, 1.0f};
}

// Sparse stars: many faint points, fewer soft ones, and a few bright stars with spikes.
void StarField(Image& image, std::uint64_t seed, int faint, int soft, int bright) {
  Rng rng(seed);
  for (int i = 0; i < faint; ++i) {
    const int x = rng.Int(0, image.width - 1), y = rng.Int(0, image.height - 1);
    // The power pushes most stars towards the dim end: a draw of 0.5 gives about 0.25, and a draw
    // near 1 gives 0.88.
    const float k = static_cast<float>(std::pow(rng.Uniform(), 2.2) * 0.8 + 0.08);
    AddLight(image, x, y, StarColour(rng) * k);
  }
  for (int i = 0; i < soft; ++i) {
    const double x = rng.Range(0, image.width), y = rng.Range(0, image.height);
    const Rgbf c = StarColour(rng);
    const double r = rng.Range(0.8, 1.8);
    const float k = static_cast<float>(rng.Range(0.5, 1.0));
    for (int dy = -3; dy <= 3; ++dy) {
      for (int dx = -3; dx <= 3; ++dx) {
        // Distance from this pixel's centre to the star's fractional position within its own
        // pixel, so soft stars sit between pixels instead of snapping to the grid.
        const double d2 = (dx + 0.5 - (x - std::floor(x))) * (dx + 0.5 - (x - std::floor(x))) +
                          (dy + 0.5 - (y - std::floor(y))) * (dy + 0.5 - (y - std::floor(y)));
        const float w = static_cast<float>(std::exp(-d2 / (r * r)));
        if (w > 0.01f)
          AddLight(image, static_cast<int>(x) + dx, static_cast<int>(y) + dy, c * (k * w));
      }
    }
  }
  for (int i = 0; i < bright; ++i) {
    const int x = rng.Int(0, image.width - 1), y = rng.Int(0, image.height - 1);
    const Rgbf c = StarColour(rng);
    const int spike = rng.Int(6, 18);
    for (int dy = -8; dy <= 8; ++dy) {
      for (int dx = -8; dx <= 8; ++dx) {
        // A narrow core plus a wide halo. The centre gets 1.45 times the colour and saturates;
        // three pixels out the core is down to 0.06 and the halo, at 0.19, takes over.
        const float d2 = static_cast<float>(dx * dx + dy * dy);
        AddLight(image, x + dx, y + dy,
                 c * (1.2f * std::exp(-d2 / 3.0f) + 0.25f * std::exp(-d2 / 30.0f)));
      }
    }
    // Spikes start where the core has faded and fall linearly to zero at their tip: with length
    // 12, the pixel at distance 3 gets 0.6 * 0.75 = 0.45.
    for (int d = 3; d <= spike; ++d) {
      const float k = 0.6f * (1.0f - static_cast<float>(d) / spike);
      AddLight(image, x + d, y, c * k);
      AddLight(image, x - d, y, c * k);
      AddLight(image, x, y + d, c * k);
      AddLight(image, x, y - d, c * k);
    }
  }
}

// Paints a canvas (premultiplied, with alpha) over the picture at (x, y).
void Composite(Image& image, Canvas& canvas, int x0, int y0) {
  // Drawing still pending in cairo must reach the pixel memory before Get reads it.
  cairo_surface_flush(canvas.Surface());
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      const int ix = x0 + x, iy = y0 + y;
      if (ix < 0 || iy < 0 || ix >= image.width || iy >= image.height) continue;
      const Colour c = canvas.Get(x, y);
      if (c.a <= 0) continue;
      Rgb& p = image.At(ix, iy);
      // Get returns colours with alpha divided out, so the upper colour is weighted by alpha again
      // here.
      const auto mix = [&](std::uint8_t under, double over) {
        return ToByte(static_cast<float>(under / 255.0 * (1 - c.a) + over * c.a));
      };
      p = {mix(p.r, c.r), mix(p.g, c.g), mix(p.b, c.b)};
    }
  }
}

// A planet with atmosphere, lit from one side; bands from noise.
void Planet(Image& image, double cx, double cy, double radius, Colour base, Colour band,
            Colour atmosphere, double lightAngle, std::uint32_t seed) {
  // The canvas reaches 1.3 radii from the centre. At that distance the halo is at most 0.8 *
  // exp(-5.4) = 0.0036, below the 0.004 cut-off further down, so it ends before the canvas edge
  // could slice it. A wider halo needs a larger factor here.
  const int size = static_cast<int>(radius * 2.6);
  Canvas canvas(size, size);
  const ValueNoise noise(seed);
  const double c = size / 2.0;
  const double lx = std::cos(lightAngle), ly = std::sin(lightAngle);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double dx = (x + 0.5 - c) / radius, dy = (y + 0.5 - c) / radius;
      const double r2 = dx * dx + dy * dy;
      if (r2 < 1) {
        // Height of the unit sphere above the picture plane. It gives the surface normal, whose
        // product with the light direction is the shading; the 0.35 turns the light somewhat
        // towards the viewer.
        const double dz = std::sqrt(1 - r2);
        const double lit = std::max(0.0, dx * lx + dy * ly + dz * 0.35);
        // Noise bends the latitude first, and the bands are then looked up with a fixed first
        // coordinate. They therefore depend on the bent latitude alone and run as wavering
        // stripes, not blotches.
        const double latitude =
            dy + 0.15 * noise.Fractal(static_cast<float>(dx * 3), static_cast<float>(dy * 3), 3);
        const double bands = noise.Fractal(2.0f, static_cast<float>(latitude * 7), 4);
        Colour col = Mix(base, band, bands);
        // The 0.08 keeps the night side just above black.
        col = Scale(col, 0.08 + 1.1 * lit);
        // Atmosphere towards the limb.
        col = Mix(col, Scale(atmosphere, 0.2 + lit), std::pow(1 - dz, 3) * 0.8);
        // The distance to the limb in pixels, capped at 1, which smooths the outermost pixel of
        // the disc.
        col.a = std::min(1.0, (1 - std::sqrt(r2)) * radius);
        canvas.Set(x, y, col);
      } else {
        // Thin glowing halo on the lit limb.
        const double d = std::sqrt(r2) - 1;
        // Zero on the side facing away from the light, so no halo appears there.
        const double side = std::max(0.0, (dx * lx + dy * ly) / std::sqrt(r2));
        const double a = std::exp(-d * 18) * side * 0.8;
        if (a > 0.004) canvas.Set(x, y, {atmosphere.r, atmosphere.g, atmosphere.b, a});
      }
    }
  }
  // Set writes straight into the surface's memory, and cairo has to be told of that.
  cairo_surface_mark_dirty(canvas.Surface());
  Composite(image, canvas, static_cast<int>(cx - c), static_cast<int>(cy - c));
}

// A distant spiral galaxy: two arms winding out of a bright core, tilted and squashed.
void Galaxy(Image& image, double cx, double cy, double radius, double tilt, double squash,
            Colour tint, std::uint32_t seed) {
  const int size = static_cast<int>(radius * 2.2);
  Canvas canvas(size, size);
  const ValueNoise noise(seed);
  const double c = size / 2.0, ct = std::cos(tilt), st = std::sin(tilt);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double dx = x - c, dy = y - c;
      // Turns the offset into the galaxy's own axes and stretches the short one, so the ellipse
      // becomes a unit disc. Radius 110 with squash 0.35 gives a half-height of 38.5 pixels.
      const double u = (dx * ct + dy * st) / radius, v = (-dx * st + dy * ct) / (radius * squash);
      const double r = std::hypot(u, v);
      if (r > 1.0) continue;
      const double theta = std::atan2(v, u);
      // Doubling the angle yields two arms, and the logarithm of the radius winds them into a
      // spiral. The 0.05 keeps the logarithm finite at the centre.
      const double arms = 0.5 + 0.5 * std::cos(2 * theta - 9.0 * std::log(r + 0.05));
      const double dust =
          noise.Fractal(static_cast<float>(x * 0.08), static_cast<float>(y * 0.08), 3);
      // The core falls off faster than the arms, so it rules the middle and the dusty arms the
      // outside. The factor after it fades the last 30 percent of the radius to nothing.
      const double light = std::exp(-r * 4.5) * 1.4 + arms * std::exp(-r * 2.6) * 0.5 * dust;
      const double a = std::clamp(light, 0.0, 1.0) * Smoothstep(1.0f, 0.7f, static_cast<float>(r));
      canvas.Set(x, y,
                 {Mix(tint, Hex(0xfff4e0), std::exp(-r * 6)).r,
                  Mix(tint, Hex(0xfff4e0), std::exp(-r * 6)).g,
                  Mix(tint, Hex(0xfff4e0), std::exp(-r * 6)).b, a * 0.8});
    }
  }
  cairo_surface_mark_dirty(canvas.Surface());
  Composite(image, canvas, static_cast<int>(cx - c), static_cast<int>(cy - c));
}

// A loose cluster of faint stars, thicker towards its middle.
void Cluster(Image& image, Rng& rng, double cx, double cy, double radius, int stars) {
  for (int i = 0; i < stars; ++i) {
    // The exponent gathers stars in the middle: a draw of 0.5 lands at 0.29 of the radius. The
    // draws continue the caller's stream, so a different star count moves the clusters that
    // follow.
    const double r = radius * std::pow(rng.Uniform(), 1.8);
    const double a = rng.Range(0, 2 * M_PI);
    const float k = static_cast<float>(rng.Range(0.15, 0.7));
    AddLight(image, static_cast<int>(cx + r * std::cos(a)), static_cast<int>(cy + r * std::sin(a)),
             StarColour(rng) * k);
  }
}

}  // namespace

Image BattleBackdrop() {
  constexpr int kWidth = assets::backdrop::kWidth, kHeight = assets::backdrop::kHeight;
  const ValueNoise clouds(900), filaments(901), dust(902), drift(903);
  // The panorama drifts through regions of different colour, so no stretch looks like another.
  const Rgbf palettes[4][2] = {{FromHex(0x1a4a8a), FromHex(0x40c0d0)},
                               {FromHex(0x5a1a7a), FromHex(0xd050a0)},
                               {FromHex(0x7a2a14), FromHex(0xf0a040)},
                               {FromHex(0x124a3a), FromHex(0x50d0a0)}};
  const Field field = MakeField(kWidth, kHeight, 4, [&](float x, float y) {
    // A slowly wandering number whose whole part selects a palette and whose fraction blends into
    // the next. At 2.5 palettes 2 and 3 mix equally, at 2.2 palette 2 stands alone, and palette 3
    // leads back to 0. The cast matches floor only while the number is not negative.
    const float region =
        x / 2300.0f + y / 3000.0f + drift.Fractal(x / 2600.0f, y / 2600.0f, 2) * 2.0f;
    const int i0 = static_cast<int>(region) % 4;
    const int i1 = (i0 + 1) % 4;
    const float t = Smoothstep(0.3f, 0.7f, region - std::floor(region));
    const Rgbf deep = MixF(palettes[i0][0], palettes[i1][0], t);
    const Rgbf bright = MixF(palettes[i0][1], palettes[i1][1], t);
    // Cloud noise below 0.42 counts as empty space, which leaves dark gaps between the clouds.
    const float density = Smoothstep(0.42f, 0.78f, clouds.Fractal(x / 700.0f, y / 700.0f, 5));
    const float strands = filaments.Ridged(x / 420.0f, y / 420.0f, 4);
    const float lane = Smoothstep(0.45f, 0.75f, dust.Fractal(x / 380.0f, y / 380.0f, 4));
    const Rgbf space = FromHex(0x03040a);
    Rgbf c = space + deep * (density * 0.65f) + bright * (density * strands * strands * 0.55f);
    // Dust takes up to 70 percent of the light, but in proportion to the gas, so empty space keeps
    // its base colour.
    c = c * (1.0f - 0.7f * lane * density);
    return c;
  });
  Image image = Enlarge(field, kWidth, kHeight, 904);
  // Galaxies come before the star field, so their bright cores dim the stars drawn over them; the
  // planets come last and hide the stars behind them.
  Galaxy(image, 1200, 420, 110, 0.5, 0.35, Hex(0x9ab0ff), 909);
  Galaxy(image, 4300, 1150, 80, -0.3, 0.5, Hex(0xffc0a0), 910);
  Galaxy(image, 7200, 300, 130, 2.4, 0.3, Hex(0xc0a0ff), 911);
  Galaxy(image, 9500, 700, 70, 1.2, 0.6, Hex(0xa0e0ff), 912);
  Rng clusters(913);
  for (int i = 0; i < 14; ++i) {
    // One draw per statement: the order of a call's arguments is the compiler's choice.
    const double x = clusters.Range(0, kWidth);
    // Centres keep 100 pixels from the top and bottom. A radius of up to 160 can still cross the
    // border, where AddLight drops the excess.
    const double y = clusters.Range(100, kHeight - 100);
    const double radius = clusters.Range(60, 160);
    const int stars = clusters.Int(150, 400);
    Cluster(image, clusters, x, y, radius, stars);
  }
  StarField(image, 908, 60000, 2500, 90);
  // Angles count clockwise from the right, as y points down, so all three light angles put the
  // light at the upper left.
  Planet(image, 2300, 1180, 240, Hex(0x7a5a44), Hex(0xc89a70), Hex(0xffc080), -2.4, 905);
  Planet(image, 5600, 380, 70, Hex(0x3a5a7a), Hex(0x9ac0e0), Hex(0x80c0ff), -2.8, 906);
  Planet(image, 8400, 1050, 150, Hex(0x4a6a4a), Hex(0x9ab080), Hex(0x90ffc0), -2.2, 907);
  return image;
}

Image IntroNebula() {
  constexpr int kWidth = 2500, kHeight = 1562;
  const ValueNoise clouds(910), filaments(911), dust(912), tint(913);
  // A grid of step 2 shades one point per 4 pixels, against one per 16 in the battle panorama,
  // which keeps finer strands.
  const Field field = MakeField(kWidth, kHeight, 2, [&](float x, float y) {
    const float density = Smoothstep(0.3f, 0.72f, clouds.Fractal(x / 520.0f, y / 520.0f, 6));
    const float strands = filaments.Ridged(x / 300.0f, y / 300.0f, 5);
    const float lane = Smoothstep(0.5f, 0.78f, dust.Fractal(x / 260.0f, y / 260.0f, 5));
    // The same hue weight drives both colour pairs, so dark and bright gas change together from
    // violet and pink to blue and teal.
    const float hue = tint.Fractal(x / 900.0f, y / 900.0f, 3);
    const Rgbf deep = MixF(FromHex(0x2a0e5a), FromHex(0x0a3a6a), hue);
    const Rgbf mid = MixF(FromHex(0xc0306a), FromHex(0x20a0c0), hue);
    const Rgbf glow = FromHex(0xffe0c0);
    // The cube confines the warm glow to the dense strands: a product of 0.5 adds 0.11, a product
    // of 1 adds 0.9.
    Rgbf c = FromHex(0x040310) + deep * (density * 1.0f) + mid * (density * strands * 1.0f) +
             glow * (std::pow(density * strands, 3.0f) * 0.9f);
    return c * (1.0f - 0.75f * lane * density);
  });
  Image image = Enlarge(field, kWidth, kHeight, 914);
  StarField(image, 915, 16000, 900, 40);
  return image;
}

namespace {

// The result screens show the blast from the window's top-left corner on their black: its
// right and bottom edges fade to that black over the given depth, so a wider or taller
// window shows no edge.
void FadeEdges(Image& image, int columns, int rows) {
  const auto w = static_cast<float>(image.width), h = static_cast<float>(image.height);
  for (int y = 0; y < image.height; ++y) {
    // Falls from 1 to 0 towards the bottom, measured at pixel centres. The column factor is
    // multiplied in below, so the lower right corner darkens from both sides.
    const float down = Smoothstep(h, h - static_cast<float>(rows), static_cast<float>(y) + 0.5f);
    for (int x = 0; x < image.width; ++x) {
      const float k =
          down * Smoothstep(w, w - static_cast<float>(columns), static_cast<float>(x) + 0.5f);
      Rgb& p = image.At(x, y);
      p = {ToByte(p.r / 255.0f * k), ToByte(p.g / 255.0f * k), ToByte(p.b / 255.0f * k)};
    }
  }
}

}  // namespace

Image ExplosionBackdrop() {
  constexpr int kWidth = 1440, kHeight = 1075;
  const double cx = 560, cy = 470;
  const ValueNoise turbulence(920), smoke(921);
  const Field field = MakeField(kWidth, kHeight, 2, [&](float x, float y) {
    const float dx = x - static_cast<float>(cx), dy = y - static_cast<float>(cy);
    const float dist = std::sqrt(dx * dx + dy * dy);
    const float angle = std::atan2(dy, dx);
    // Noise is read along a circle rather than by the angle itself, so both ends of the angle's
    // range meet in the same value and no seam shows left of the blast. The offset of 10 keeps the
    // coordinates positive.
    const float edgeNoise =
        turbulence.Fractal(std::cos(angle) * 3 + 10, std::sin(angle) * 3 + 10, 4);
    const float radius = 300.0f + 200.0f * edgeNoise;
    const float d = dist / radius;
    const float swirl = turbulence.Fractal(x / 90.0f, y / 90.0f, 5);
    // Heat drops with distance, and the swirl shifts it by up to 0.4 either way, tearing the
    // colour zones into flames.
    float heat = (1.0f - d) * 1.3f + (swirl - 0.5f) * 0.8f;
    heat = std::clamp(heat, 0.0f, 1.4f);
    // Three ramps that share their end colours, so no step shows at 0.35 or 0.75. A heat of 0.55
    // lies halfway between red and orange. The last ramp is full at 1.25 while heat reaches 1.4,
    // hence its limit of 1.
    Rgbf fire = heat < 0.35f   ? MixF(FromHex(0x200604), FromHex(0xa02008), heat / 0.35f)
                : heat < 0.75f ? MixF(FromHex(0xa02008), FromHex(0xff8a20), (heat - 0.35f) / 0.4f)
                               : MixF(FromHex(0xff8a20), FromHex(0xfff4d0),
                                      std::min(1.0f, (heat - 0.75f) / 0.5f));
    const float body = Smoothstep(1.25f, 0.7f, d);
    // Smoke billows around the fireball, shock ring beyond it.
    const float billow = smoke.Fractal(x / 140.0f, y / 140.0f, 5);
    // A rising and a falling step multiplied: no smoke inside 0.6 or beyond 1.7 radii, and the
    // most at 1.1.
    const float smokeAmount = Smoothstep(0.6f, 1.1f, d) * Smoothstep(1.7f, 1.1f, d) * billow;
    // The ring uses the fireball's own edge noise, so it bulges in the same directions; a second
    // noise breaks it into arcs.
    const float ring = std::exp(-std::pow((dist - 560.0f - 40.0f * edgeNoise) / 14.0f, 2.0f)) *
                       Smoothstep(0.35f, 0.7f, smoke.Fractal(x / 60.0f, y / 60.0f, 3));
    Rgbf c = FromHex(0x030306) * (1 - body) + fire * body;
    c = MixF(c, FromHex(0x2a1e1a) * (0.6f + billow), smokeAmount * 0.8f);
    // Added after the smoke as pure light, so smoke can't cover the ring.
    c = c + FromHex(0x9ab8ff) * (ring * 0.35f);
    return c;
  });
  Image image = Enlarge(field, kWidth, kHeight, 922);
  StarField(image, 923, 5000, 300, 12);
  // Debris streaks flung from the blast.
  Canvas debris(kWidth, kHeight);
  cairo_t* cr = debris.Cr();
  Rng rng(924);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 140; ++i) {
    const double a = rng.Range(0, 2 * M_PI);
    const double r0 = rng.Range(250, 520);
    const double len = rng.Range(30, 160);
    const Vec from{cx + std::cos(a) * r0, cy + std::sin(a) * r0};
    const Vec to{cx + std::cos(a) * (r0 + len), cy + std::sin(a) * (r0 + len)};
    cairo_move_to(cr, from.x, from.y);
    cairo_line_to(cr, to.x, to.y);
    // Transparent at the inner end and bright at the outer one, so a streak reads as flying
    // outwards.
    cairo_pattern_t* fade = LinearGradient(from, to, {1, 0.85, 0.5, 0.0}, {1, 0.95, 0.8, 0.9});
    cairo_set_source(cr, fade);
    cairo_set_line_width(cr, rng.Range(1, 3.5));
    cairo_stroke(cr);
    // The context holds its own reference to the pattern; this gives up the one from its creation.
    cairo_pattern_destroy(fade);
  }
  Composite(image, debris, 0, 0);
  // Must stay last: stars or debris drawn afterwards would shine at the faded edges.
  FadeEdges(image, 150, 60);
  return image;
}

}  // namespace talvek::artgen
