#include "tools/artgen/app_icon.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include "assets/geometry.h"
#include "tools/artgen/art.h"
#include "tools/artgen/canvas.h"
#include "tools/artgen/writers.h"

namespace talvek::artgen {
namespace {

// The badge: a rounded square of deep space, inset so that the desktop's own shadows and
// highlights have room.
constexpr double kInset = 0.04;
constexpr double kCorner = 0.2;
// The size the SVG's document declares; it scales freely.
constexpr int kSvgSize = 256;

void BadgePath(cairo_t* cr) {
  const double a = kInset, b = 1 - kInset, r = kCorner;
  cairo_new_path(cr);
  cairo_arc(cr, b - r, a + r, r, -M_PI / 2, 0);
  cairo_arc(cr, b - r, b - r, r, 0, M_PI / 2);
  cairo_arc(cr, a + r, b - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, a + r, a + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// A soft round light, drawn with plain alpha so that every surface, the SVG too, keeps it as a
// vector gradient.
void SoftLight(cairo_t* cr, double x, double y, double radius, Colour c) {
  cairo_pattern_t* light = cairo_pattern_create_radial(x, y, 0, x, y, radius);
  cairo_pattern_add_color_stop_rgba(light, 0, c.r, c.g, c.b, c.a);
  cairo_pattern_add_color_stop_rgba(light, 0.4, c.r, c.g, c.b, c.a * 0.4);
  cairo_pattern_add_color_stop_rgba(light, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr, light);
  cairo_paint(cr);
  cairo_pattern_destroy(light);
}

void Space(cairo_t* cr, double pixel) {
  cairo_pattern_t* depth = cairo_pattern_create_radial(0.42, 0.58, 0.05, 0.5, 0.5, 0.75);
  cairo_pattern_add_color_stop_rgb(depth, 0, 0.09, 0.2, 0.33);
  cairo_pattern_add_color_stop_rgb(depth, 0.55, 0.03, 0.06, 0.12);
  cairo_pattern_add_color_stop_rgb(depth, 1, 0.01, 0.015, 0.04);
  cairo_set_source(cr, depth);
  cairo_paint(cr);
  // A teal haze of nebula behind the nose.
  SoftLight(cr, 0.78, 0.24, 0.5, {0.18, 0.64, 0.66, 0.35});
  // Stars, only where the badge is large enough for them to be more than dust.
  if (pixel > 1.0 / 40) return;
  static constexpr struct {
    double x, y, r;
  } kStars[] = {{0.16, 0.2, 0.007}, {0.3, 0.12, 0.005},  {0.58, 0.1, 0.006}, {0.88, 0.5, 0.006},
                {0.12, 0.5, 0.005}, {0.84, 0.86, 0.007}, {0.5, 0.9, 0.005},  {0.22, 0.84, 0.006}};
  for (const auto& star : kStars) {
    SetColour(cr, {0.85, 0.95, 1, 0.85});
    Circle(cr, star.x, star.y, std::max(star.r, pixel * 0.6));
    cairo_fill(cr);
  }
}

// Draws the talvek as the battle shows it under the afterburner, its long engine flames under
// the ship, all as vectors and the whole group fitted and centred in the badge.
void Ship(cairo_t* cr) {
  namespace flame = assets::flame;
  double left = 0, top = 0, right = assets::talvek_ship::kWidth,
         bottom = assets::talvek_ship::kHeight;
  for (const assets::Offset& at : flame::kBrightAt) {
    left = std::min<double>(left, at.x);
    bottom = std::max<double>(bottom, at.y + flame::kSize);
  }
  const double span = std::max(right - left, bottom - top);
  const double scale = 0.8 / span;
  const double x0 = 0.5 - (right + left) / 2 * scale, y0 = 0.5 - (bottom + top) / 2 * scale;
  // The engines light the space around them.
  for (const assets::Offset& at : flame::kBrightAt) {
    SoftLight(cr, x0 + (at.x + flame::kRoot.x) * scale, y0 + (at.y + flame::kRoot.y) * scale, 0.16,
              {0.45, 0.9, 1, 0.45});
  }
  cairo_save(cr);
  cairo_translate(cr, x0, y0);
  cairo_scale(cr, scale, scale);
  for (const assets::Offset& at : flame::kBrightAt) {
    cairo_save(cr);
    cairo_translate(cr, at.x, at.y);
    DrawEngineFlame(cr, Flame::Long);
    cairo_restore(cr);
  }
  DrawTalvek(cr);
  cairo_restore(cr);
}

// Draws the icon in a unit square; `pixel` is the size of one device pixel in it.
void DrawIcon(cairo_t* cr, double pixel) {
  cairo_save(cr);
  BadgePath(cr);
  cairo_clip(cr);
  Space(cr, pixel);
  Ship(cr);
  cairo_restore(cr);
  // The rim: a teal edge with a fine light line inside it, never thinner than a pixel.
  BadgePath(cr);
  SetColour(cr, Hex(0x2fa3a8));
  cairo_set_line_width(cr, std::max(0.018, 1.2 * pixel));
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_translate(cr, 0.5, 0.5);
  cairo_scale(cr, 0.965, 0.965);
  cairo_translate(cr, -0.5, -0.5);
  BadgePath(cr);
  cairo_restore(cr);
  SetColour(cr, {0.8, 1, 1, 0.35});
  cairo_set_line_width(cr, std::max(0.006, 0.7 * pixel));
  cairo_stroke(cr);
}

// The pixels in rows from the top, each as the bytes R, G, B and straight alpha.
std::vector<unsigned char> RgbaBytes(const Canvas& canvas) {
  std::vector<unsigned char> bytes;
  bytes.reserve(static_cast<std::size_t>(canvas.Width()) * canvas.Height() * 4);
  const auto byte = [](double v) { return static_cast<unsigned char>(std::lround(v * 255)); };
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      const Colour c = canvas.Get(x, y);
      bytes.insert(bytes.end(), {byte(c.r), byte(c.g), byte(c.b), byte(c.a)});
    }
  }
  return bytes;
}

// The largest icon as the game's windows carry it, embedded in the executable: its RGBA bytes
// and nothing else, so the square's side follows from the file's size.
void WriteRawIcon(const Canvas& canvas, const std::filesystem::path& folder) {
  const std::vector<unsigned char> bytes = RgbaBytes(canvas);
  const std::filesystem::path path = folder / "window_icon.rgba";
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

// Draws the icon over the whole of a square canvas.
void PaintIcon(Canvas& canvas) {
  cairo_scale(canvas.Cr(), canvas.Width(), canvas.Height());
  DrawIcon(canvas.Cr(), 1.0 / canvas.Width());
  cairo_surface_flush(canvas.Surface());
}

std::vector<unsigned char> PngBytes(const Canvas& canvas) {
  std::vector<unsigned char> png;
  const auto append = [](void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
  };
  if (cairo_surface_write_to_png_stream(canvas.Surface(), append, &png) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot encode the icon as PNG");
  return png;
}

// The icon of the Windows executable, its shortcuts and its installer, talvek.ico: the sizes
// Windows shows from 100 to 200 % scale, the largest as PNG, as Windows stores its own icons.
void WriteWindowsIcon(const std::filesystem::path& folder) {
  std::vector<IcoImage> images;
  for (int side : {16, 24, 32, 48, 64, 128, 256}) {
    Canvas canvas(side, side);
    PaintIcon(canvas);
    images.push_back(
        {side, RgbaBytes(canvas), side == 256 ? PngBytes(canvas) : std::vector<unsigned char>{}});
  }
  WriteIcon((folder / "talvek.ico").string(), images);
}

}  // namespace

int WriteAppIcons(const std::filesystem::path& folder, const std::vector<int>& sizes) {
  std::filesystem::create_directories(folder);
  for (int size : sizes) {
    if (size < 16 || size > 1024) throw std::runtime_error("no icon of " + std::to_string(size));
    Canvas canvas(size, size);
    PaintIcon(canvas);
    const std::string path = (folder / ("talvek-" + std::to_string(size) + ".png")).string();
    if (cairo_surface_write_to_png(canvas.Surface(), path.c_str()) != CAIRO_STATUS_SUCCESS)
      throw std::runtime_error("cannot write " + path);
    if (size == *std::max_element(sizes.begin(), sizes.end())) WriteRawIcon(canvas, folder);
  }
  WriteWindowsIcon(folder);
  const std::string path = (folder / "talvek.svg").string();
  cairo_surface_t* svg = cairo_svg_surface_create(path.c_str(), kSvgSize, kSvgSize);
  cairo_svg_surface_restrict_to_version(svg, CAIRO_SVG_VERSION_1_1);
  cairo_t* cr = cairo_create(svg);
  cairo_scale(cr, kSvgSize, kSvgSize);
  DrawIcon(cr, 1.0 / kSvgSize);
  cairo_destroy(cr);
  cairo_surface_finish(svg);
  const cairo_status_t status = cairo_surface_status(svg);
  cairo_surface_destroy(svg);
  if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + path);
  return 0;
}

}  // namespace talvek::artgen
