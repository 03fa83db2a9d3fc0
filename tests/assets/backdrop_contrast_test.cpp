// The boss's caption (teal) and numbers (fuchsia) are written straight onto the scrolling
// battle backdrop. They must stay readable wherever the backdrop has scrolled to: at least
// 3 : 1 contrast (WCAG relative luminance) against every backdrop pixel under their text boxes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "assets/decode.h"
#include "assets/embedded.h"
#include "assets/geometry.h"
#include "render/colour.h"
#include "render/picture.h"
#include "render/text.h"

namespace talvek::assets {
namespace {

double LinearLight(unsigned channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(render::Pixel p) {
  return 0.2126 * LinearLight((p >> 16) & 0xff) + 0.7152 * LinearLight((p >> 8) & 0xff) +
         0.0722 * LinearLight(p & 0xff);
}

double Contrast(double a, double b) {
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The lowest contrast of the ink against a pixel of each backdrop column within the rows
// [first, first + rows); rows outside the picture show the black playfield.
std::vector<double> WorstPerColumn(const render::Picture& backdrop, double ink, int first,
                                   int rows) {
  std::vector<double> worst(static_cast<std::size_t>(backdrop.Width()), Contrast(ink, 0.0));
  for (int y = std::max(first, 0); y < std::min(first + rows, backdrop.Height()); ++y) {
    for (int x = 0; x < backdrop.Width(); ++x) {
      double& w = worst[static_cast<std::size_t>(x)];
      w = std::min(w, Contrast(ink, Luminance(backdrop.At(x, y))));
    }
  }
  return worst;
}

TEST(BackdropContrast, BossCaptionAndNumbersStandOutOverTheWholeScroll) {
  const render::Picture backdrop = DecodeJpeg(*EmbeddedFile("Form4.Image2"));
  ASSERT_EQ(backdrop.Width(), backdrop::kWidth);
  render::Typeface face(render::kGameFontFamilies);
  const int cell = face.CellHeight(hud_text::kPointSize);
  ASSERT_LE(cell, backdrop::kTextRows) << "the texts are taller than the dark lane allows for";

  // Each text box runs from the left status column to the window's right edge, which holds
  // the longest caption and all three numbers.
  struct Text {
    const char* what;
    int rise;
    render::Colour colour;
  };
  const Text texts[] = {{"caption", hud_text::kCaptionRise, render::colour::Teal},
                        {"numbers", hud_text::kBossNumbersRise, render::colour::Fuchsia}};
  struct Client {
    int width, height;
  };
  // 600 and 1440 rows are the ends of the range the lane serves; 768 and 1080 the common ones.
  for (const Client client :
       {Client{800, 600}, Client{1366, 768}, Client{1920, 1080}, Client{2560, 1440}}) {
    for (const Text& text : texts) {
      const int top = client.height - text.rise - backdrop::kTop;
      const double ink = Luminance(render::ToPixel(text.colour));
      const std::vector<double> perColumn = WorstPerColumn(backdrop, ink, top, cell);
      const int left = client.width - hud_text::kColumns[0];
      double worst = Contrast(ink, 0.0);
      int worstScroll = 0;
      // The backdrop is drawn at (-BackdropX, kTop); BackdropX counts up from 1 and the
      // backdrop has left the window once it reaches the picture's width.
      for (int scroll = 1; scroll <= backdrop::kWidth; ++scroll) {
        for (int x = left + scroll; x < client.width + scroll && x < backdrop::kWidth; ++x) {
          if (perColumn[static_cast<std::size_t>(x)] < worst) {
            worst = perColumn[static_cast<std::size_t>(x)];
            worstScroll = scroll;
          }
        }
      }
      std::printf("%4d rows, %-7s: worst contrast %.2f : 1 at BackdropX %d\n", client.height,
                  text.what, worst, worstScroll);
      EXPECT_GE(worst, 3.0) << text.what << " at " << client.width << " x " << client.height
                            << ", BackdropX " << worstScroll;
    }
  }
}

}  // namespace
}  // namespace talvek::assets
