#include <gtest/gtest.h>

#include <string>

#include "render/frame_surface.h"
#include "tests/assets/support.h"
#include "tests/render/test_support.h"

namespace talvek::assets {
namespace {

constexpr int kSurfaceWidth = 320;
constexpr int kSurfaceHeight = 240;
constexpr render::Pixel kWhite = 0xffffff;

struct Placement {
  const char* edge;
  double fx, fy;  // where the picture's top-left lands, in picture sizes from the surface's
                  // top-left (negative) or bottom-right (positive) corner
};

// Partly off every edge and corner, and wholly off one side.
constexpr Placement kPlacements[] = {
    {"left", -0.5, 0.1},        {"right", 0.5, 0.1},        {"top", 0.1, -0.5},
    {"bottom", 0.1, 0.5},       {"top-left", -0.6, -0.4},   {"top-right", 0.4, -0.6},
    {"bottom-left", -0.3, 0.7}, {"bottom-right", 0.8, 0.2}, {"beyond", 1.5, 0.1}};

// A bitmap skips its key colour, a JPEG is copied whole; either way nothing outside the
// surface is touched and everything inside it matches the picture.
class PartlyOffSurface : public ::testing::TestWithParam<std::tuple<const char*, Placement>> {};

TEST_P(PartlyOffSurface, DrawsExactlyTheVisiblePart) {
  const auto& [name, placement] = GetParam();
  const render::Picture& picture = testing::Store().Get(name);
  render::FrameSurface surface(render::testing::SharedTypeface(), kSurfaceWidth, kSurfaceHeight);
  surface.Begin(kSurfaceWidth, kSurfaceHeight);
  const auto origin = [](double f, int surfaceSize, int pictureSize) {
    return static_cast<int>(f < 0 ? f * pictureSize : surfaceSize - pictureSize + f * pictureSize);
  };
  const int left = origin(placement.fx, kSurfaceWidth, picture.Width());
  const int top = origin(placement.fy, kSurfaceHeight, picture.Height());
  surface.Draw(left, top, picture);
  int drawn = 0, mismatches = 0;
  for (int y = 0; y < kSurfaceHeight; ++y) {
    for (int x = 0; x < kSurfaceWidth; ++x) {
      const int px = x - left, py = y - top;
      const bool inside = px >= 0 && py >= 0 && px < picture.Width() && py < picture.Height();
      render::Pixel expected = kWhite;
      if (inside && (!picture.IsKeyed() || picture.At(px, py) != picture.KeyPixel())) {
        expected = picture.At(px, py);
        ++drawn;
      }
      mismatches += (surface.PixelAt(x, y) & 0xffffff) != expected;
    }
  }
  EXPECT_EQ(mismatches, 0) << name << " at " << left << "," << top;
  if (std::string(placement.edge) != "beyond") {
    EXPECT_GT(drawn, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PartlyOffSurface,
    ::testing::Combine(::testing::Values("Form4.Image21", "Form4.Image6"),
                       ::testing::ValuesIn(kPlacements)),
    [](const ::testing::TestParamInfo<std::tuple<const char*, Placement>>& info) {
      std::string name = std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).edge;
      for (char& c : name) {
        if (c == '.' || c == '-') c = '_';
      }
      return name;
    });

}  // namespace
}  // namespace talvek::assets
