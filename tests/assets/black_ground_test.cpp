// Pictures that meet the black of their screen meet it without an edge: the result screens'
// explosion backdrop fades into the black beyond it, the badges leave the rows that the next
// badge covers and the columns before their caption black, and the capacitor gauge stands on
// the bottom band's black with no plate of its own. Black allows for the JPEG's rounding.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "render/colour.h"
#include "tests/assets/support.h"

namespace talvek::assets {
namespace {

using testing::Store;

constexpr unsigned kNearBlack = 12;  // brightest channel that still reads as black

unsigned Brightest(render::Pixel p) {
  return std::max({(p >> 16) & 0xffu, (p >> 8) & 0xffu, p & 0xffu});
}

struct Area {
  int x1, y1, x2, y2;  // [x1, x2) x [y1, y2)
};

// The brightest channel of any pixel of the area, and the mean of the brightest channels.
struct Light {
  unsigned most = 0;
  double mean = 0;
};

Light LightOf(const render::Picture& picture, Area a) {
  Light light;
  for (int y = a.y1; y < a.y2; ++y) {
    for (int x = a.x1; x < a.x2; ++x) {
      const unsigned b = Brightest(picture.At(x, y));
      light.most = std::max(light.most, b);
      light.mean += b;
    }
  }
  light.mean /= static_cast<double>(a.x2 - a.x1) * (a.y2 - a.y1);
  return light;
}

// The backdrop is 1440 x 1075 at the top-left corner of the result screens: its outermost
// columns and rows are black, and the fade is gradual, leaving the art a little further in.
TEST(BlackGround, ExplosionBackdropFadesIntoTheBlackBeyondIt) {
  const render::Picture& p = Store().Get("Form5.Image3");
  ASSERT_EQ(p.Width(), 1440);
  ASSERT_EQ(p.Height(), 1075);
  struct Case {
    const char* what;
    Area edge, within;
  };
  for (const Case& c : {Case{"right edge", {1436, 0, 1440, 1075}, {1250, 0, 1290, 1075}},
                        Case{"bottom edge", {0, 1071, 1440, 1075}, {0, 990, 1440, 1015}}}) {
    const Light edge = LightOf(p, c.edge);
    EXPECT_LE(edge.most, kNearBlack) << c.what;
    EXPECT_LT(edge.mean, 1.0) << c.what;
    // Stars and smoke still show before the fade begins.
    EXPECT_GT(LightOf(p, c.within).mean, 4.0) << c.what;
  }
}

// Badge n + 1 covers rows 55 to 61 of badge n, and the caption starts right of column 99:
// those rows and the columns before the caption are black, and so are the top rows, which
// keep the first badge of the column off the window's top edge.
TEST(BlackGround, BadgesShowAllTheirArtAboveTheNextBadgeAndBeforeTheirCaption) {
  for (int n = 1; n <= 15; ++n) {
    const std::string name = "Form6.Image" + std::to_string(n + 1);
    const render::Picture& p = Store().Get(name);
    ASSERT_EQ(p.Width(), 100) << name;
    ASSERT_EQ(p.Height(), 62) << name;
    // The JPEG's blocks carry a faint ringing of the rim a row or two beyond it.
    for (const Area a : {Area{0, 55, 100, 62}, Area{88, 0, 100, 62}, Area{0, 0, 100, 3}}) {
      const Light light = LightOf(p, a);
      EXPECT_LE(light.mean, 3.0) << name << " at " << a.x1 << ", " << a.y1;
      EXPECT_LE(light.most, 3 * kNearBlack) << name << " at " << a.x1 << ", " << a.y1;
    }
    // The badge's rim shows on all four sides of the part in view.
    for (const Area side :
         {Area{0, 4, 80, 8}, Area{0, 49, 80, 55}, Area{0, 4, 4, 55}, Area{76, 4, 82, 55}}) {
      EXPECT_GT(LightOf(p, side).most, 60u) << name << ": rim at " << side.x1 << ", " << side.y1;
    }
  }
}

// Between and around its fans the gauge is the band's black.
TEST(BlackGround, CapacitorGaugeHasNoPlateOfItsOwn) {
  const render::Picture& p = Store().Get("Form4.Image6");
  ASSERT_EQ(p.Width(), 200);
  ASSERT_EQ(p.Height(), 100);
  for (const Area a : {Area{0, 0, 200, 6}, Area{0, 94, 6, 100}, Area{0, 0, 6, 100},
                       Area{194, 0, 200, 100}, Area{92, 0, 108, 26}, Area{92, 86, 108, 100}}) {
    EXPECT_LE(LightOf(p, a).most, kNearBlack)
        << a.x1 << ", " << a.y1 << " to " << a.x2 << ", " << a.y2;
  }
  EXPECT_GT(LightOf(p, {0, 0, 200, 100}).most, 200u) << "the fans show";
}

}  // namespace
}  // namespace talvek::assets
