/*
 * Wraps a cairo image surface with direct pixel access, turns it into plain RGB pictures and
 * supplies the shape and colour helpers for drawing. Surface pixels carry colour premultiplied by
 * alpha, so Get divides alpha out, Set multiplies it in, and compositing uses the stored form
 * directly. A picture leaves either fully blended over a background or with one key colour
 * standing for transparency; in the second case, drawn pixels that happen to equal the key are
 * shifted off it.
 */
#include "tools/artgen/canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace talvek::artgen {
namespace {

// Rounds and clamps in the wide type before narrowing, so 1.2 becomes 306 and then 255 instead of
// wrapping around.
std::uint8_t ToByte(double v) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(v * 255.0), 0L, 255L));
}

}  // namespace

Colour Hex(unsigned rgb, double alpha) {
  return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

// Alpha is mixed as well, and t is not clamped.
Colour Mix(Colour a, Colour b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// Channels are capped at 1 one by one, so strong brightening can shift the hue: (0.8, 0.4, 0.2)
// doubled gives (1, 0.8, 0.4). Alpha is left alone.
Colour Scale(Colour c, double factor) {
  return {std::min(1.0, c.r * factor), std::min(1.0, c.g * factor), std::min(1.0, c.b * factor),
          c.a};
}

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot create a drawing surface");
  }
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

std::uint32_t* Canvas::Pixel(int x, int y) const {
  auto* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  // The stride is in bytes and may include padding, so the row offset is added before the cast to
  // pixels. Nothing is checked here; callers keep x and y inside.
  return reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride) + x;
}

Colour Canvas::Get(int x, int y) const {
  const std::uint32_t p = *Pixel(x, y);
  const double a = ((p >> 24) & 0xff) / 255.0;
  // Avoids dividing by zero; a fully transparent pixel holds no colour to recover anyway.
  if (a <= 0) return {0, 0, 0, 0};
  return {((p >> 16) & 0xff) / 255.0 / a, ((p >> 8) & 0xff) / 255.0 / a, (p & 0xff) / 255.0 / a, a};
}

double Canvas::Alpha(int x, int y) const {
  return ((*Pixel(x, y) >> 24) & 0xff) / 255.0;
}

void Canvas::Set(int x, int y, Colour c) {
  // Points outside are ignored, so callers may draw past the border.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const double a = std::clamp(c.a, 0.0, 1.0);
  // Cairo requires that no premultiplied channel exceeds alpha, so each is capped at this value.
  // Red 1.2 at alpha 0.5 would store 153 against an alpha of 128 and is cut to 128. The pixel is
  // replaced, not blended.
  const std::uint32_t na = ToByte(a);
  *Pixel(x, y) = (na << 24) | (std::min<std::uint32_t>(ToByte(c.r * a), na) << 16) |
                 (std::min<std::uint32_t>(ToByte(c.g * a), na) << 8) |
                 std::min<std::uint32_t>(ToByte(c.b * a), na);
}

Rgb NudgeOffKey(Rgb pixel, Rgb key) {
  if (pixel != key) return pixel;
  // Step the channel that has most room, towards the middle of its range.
  Rgb out = pixel;
  // Moves by one towards the middle, so it can't wrap: 255 becomes 254 and 0 becomes 1.
  auto step = [](std::uint8_t v) { return static_cast<std::uint8_t>(v < 128 ? v + 1 : v - 1); };
  out.b = step(out.b);
  return out;
}

Image Canvas::Composite(Rgb backing, const Rgb* key) const {
  cairo_surface_flush(surface_);
  Image image(width_, height_);
  for (int y = 0; y < height_; ++y) {
    const std::uint32_t* row = Pixel(0, y);
    for (int x = 0; x < width_; ++x) {
      const std::uint32_t p = row[x];
      const int a = (p >> 24) & 0xff;
      // A key knows only drawn or not drawn, so coverage below half becomes the key and the rest
      // is blended to full opacity.
      if (key && a < 128) {
        image.At(x, y) = *key;
        continue;
      }
      const int keep = 255 - a;
      auto channel = [&](int premultiplied, int back) {
        // The drawn part already contains its alpha, so just the backing is weighted; 127 rounds
        // the division. A channel of 100 at alpha 128 over a backing of 255 gives 100 + 127 = 227.
        return static_cast<std::uint8_t>(std::min(255, premultiplied + (back * keep + 127) / 255));
      };
      const Rgb colour{channel((p >> 16) & 0xff, backing.r), channel((p >> 8) & 0xff, backing.g),
                       channel(p & 0xff, backing.b)};
      image.At(x, y) = key ? NudgeOffKey(colour, *key) : colour;
    }
  }
  return image;
}

Image Canvas::Keyed(Rgb key, Rgb backing) const {
  Image image = Composite(backing, &key);
  // The second composite has no key, so it holds the real blended colour for the pixels the first
  // one left open.
  FillPinholes(image, key, Composite(backing, nullptr));
  return image;
}

// Flood-fills each connected patch of key colour through its four direct neighbours. Patches that
// reach the border count as outside, and large ones as real openings; the others are filled. Both
// pictures must have the same size.
void FillPinholes(Image& image, Rgb key, const Image& filled) {
  const int w = image.width, h = image.height;
  std::vector<int> seen(static_cast<std::size_t>(w) * h, 0);
  std::vector<int> region, stack;
  for (int start = 0; start < w * h; ++start) {
    if (seen[start] || image.pixels[start] != key) continue;
    region.clear();
    stack.assign(1, start);
    seen[start] = 1;
    bool open = false;
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      region.push_back(i);
      const int x = i % w, y = i / w;
      open |= x == 0 || y == 0 || x == w - 1 || y == h - 1;
      for (const int j : {x > 0 ? i - 1 : -1, x < w - 1 ? i + 1 : -1, y > 0 ? i - w : -1,
                          y < h - 1 ? i + w : -1}) {
        if (j >= 0 && !seen[j] && image.pixels[j] == key) {
          // Marked when pushed, not when taken off, so a pixel can't enter the stack twice.
          seen[j] = 1;
          stack.push_back(j);
        }
      }
    }
    if (open || region.size() >= kSmallestOpening) continue;
    // The replacement colour may itself equal the key, which would leave the hole open.
    for (const int i : region) image.pixels[i] = NudgeOffKey(filled.pixels[i], key);
  }
}

Image Canvas::Opaque(Rgb background) const {
  return Composite(background, nullptr);
}

void SetColour(cairo_t* cr, Colour c) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void Polygon(cairo_t* cr, const std::vector<Vec>& points) {
  cairo_new_path(cr);
  // Without a current point, cairo treats the first line as a move, so no separate start is
  // needed.
  for (const Vec& p : points) cairo_line_to(cr, p.x, p.y);
  cairo_close_path(cr);
}

void RoundedPolygon(cairo_t* cr, const std::vector<Vec>& points, double radius) {
  cairo_new_path(cr);
  const std::size_t n = points.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vec prev = points[(i + n - 1) % n];
    const Vec cur = points[i];
    const Vec next = points[(i + 1) % n];
    auto toward = [&](Vec to) {
      const double dx = to.x - cur.x, dy = to.y - cur.y;
      const double len = std::hypot(dx, dy);
      // At most half of each edge is cut, so the cuts at its two ends never overlap: radius 8 on
      // an edge of 10 becomes 5. An edge of zero length keeps the corner itself.
      const double t = len > 0 ? std::min(radius, len / 2) / len : 0;
      return Vec{cur.x + dx * t, cur.y + dy * t};
    };
    const Vec a = toward(prev);
    const Vec b = toward(next);
    cairo_line_to(cr, a.x, a.y);
    // Both control points sit on the corner, so the curve hugs it more tightly than a circular arc
    // would.
    cairo_curve_to(cr, cur.x, cur.y, cur.x, cur.y, b.x, b.y);
  }
  cairo_close_path(cr);
}

void Circle(cairo_t* cr, double x, double y, double r) {
  cairo_new_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  cairo_close_path(cr);
}

void Glow(cairo_t* cr, double x, double y, double radius, Colour c) {
  cairo_pattern_t* pattern = cairo_pattern_create_radial(x, y, 0, x, y, radius);
  cairo_pattern_add_color_stop_rgba(pattern, 0, c.r, c.g, c.b, c.a);
  // Down to 45 percent at about a third of the radius, which gives a bright heart and a long soft
  // tail.
  cairo_pattern_add_color_stop_rgba(pattern, 0.35, c.r, c.g, c.b, c.a * 0.45);
  cairo_pattern_add_color_stop_rgba(pattern, 1, c.r, c.g, c.b, 0);
  // Keeps the operator and source set below from reaching the caller's later drawing.
  cairo_save(cr);
  // SVG has no additive blending (cairo would embed a bitmap of it), so a vector drawing gets
  // the glow laid over instead.
  const bool pixels = cairo_surface_get_type(cairo_get_target(cr)) == CAIRO_SURFACE_TYPE_IMAGE;
  cairo_set_operator(cr, pixels ? CAIRO_OPERATOR_ADD : CAIRO_OPERATOR_OVER);
  cairo_set_source(cr, pattern);
  Circle(cr, x, y, radius);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_pattern_destroy(pattern);
}

// The caller owns the returned pattern and must destroy it.
cairo_pattern_t* LinearGradient(Vec from, Vec to, Colour a, Colour b) {
  cairo_pattern_t* pattern = cairo_pattern_create_linear(from.x, from.y, to.x, to.y);
  cairo_pattern_add_color_stop_rgba(pattern, 0, a.r, a.g, a.b, a.a);
  cairo_pattern_add_color_stop_rgba(pattern, 1, b.r, b.g, b.b, b.a);
  return pattern;
}

void PaintImage(cairo_t* cr, const Image& image, double x, double y, double width, double height,
                const Rgb* key) {
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
  auto* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int row = 0; row < image.height; ++row) {
    auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(row) * stride);
    for (int col = 0; col < image.width; ++col) {
      const Rgb p = image.At(col, row);
      out[col] = (key && p == *key)
                     ? 0u
                     : (0xff000000u | (std::uint32_t{p.r} << 16) | (std::uint32_t{p.g} << 8) | p.b);
    }
  }
  // The pixels were written behind cairo's back, so it must be told before it reads them.
  cairo_surface_mark_dirty(surface);
  cairo_save(cr);
  // Moved before scaling, so x and y count in the caller's units rather than in image pixels.
  cairo_translate(cr, x, y);
  cairo_scale(cr, width / image.width, height / image.height);
  cairo_set_source_surface(cr, surface, 0, 0);
  // The filter belongs to the source pattern created by the line above, so it can't be set
  // earlier.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(surface);
}

}  // namespace talvek::artgen
