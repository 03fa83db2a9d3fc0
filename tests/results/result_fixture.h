#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>

#include "app/transitions.h"
#include "render/colour.h"
#include "render/frame_surface.h"
#include "tests/support/game_fixture.h"

namespace talvek::testing {

// A part of a picture in its own coordinates: columns [x0, x1), rows [y0, y1); an end of -1,
// or one beyond the picture, stands for the picture's width or height.
struct Part {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
};

// Badge and caption of achievements 1 to 15, as the screens must show them.
struct Badge {
  std::string_view badge;
  std::string_view caption;
};
inline constexpr Badge kBadges[] = {
    {"Form6.Image2", "Killed a Sovrak"},    {"Form6.Image3", "Killed an Elvaris"},
    {"Form6.Image4", "Killed a Tyvan"},     {"Form6.Image5", "Killed an Ostrane"},
    {"Form6.Image6", "Killed a Brevannon"}, {"Form6.Image7", "Earned 1000 points"},
    {"Form6.Image8", "Earned 2500 points"}, {"Form6.Image9", "Earned 5000 points"},
    {"Form6.Image10", "Got a Red Can"},     {"Form6.Image11", "Got a Blue Can"},
    {"Form6.Image12", "Hull Tank"},         {"Form6.Image13", "Perfect Sovrak"},
    {"Form6.Image14", "Great Accuracy!"},   {"Form6.Image15", "Killing Time!"},
    {"Form6.Image16", "Rep Free!"},
};

// A game brought to one of the result screens from a battle, on a 1920 x 1080 play window
// unless a test sets another size before entering.
class ResultScreenTest : public GameTest {
 protected:
  static constexpr int kBackdropWidth = 1440, kBackdropHeight = 1075;

  void ToBattle() {
    G().Form1.Button1Click();
    G().Form2.Image1Click();
  }
  void EnterLevelComplete(int level) {
    ToBattle();
    S().Level = level;
    app::ShowLevelComplete(G());
  }
  void EnterDefeat() {
    ToBattle();
    app::ShowDefeat(G());
  }
  void Earn(std::initializer_list<int> achievements) {
    for (int n : achievements) S().Achievements[static_cast<std::size_t>(n - 1)] = 1;
  }

  render::Pixel At(int x, int y) { return G().FrameSurface.PixelAt(x, y); }

  // What both screens draw everything else over: the explosion backdrop where it reaches,
  // the black background beyond it.
  render::Pixel Underlay(int x, int y) {
    if (x < kBackdropWidth && y < kBackdropHeight) {
      return G().pictures.Get("Form5.Image3").At(x, y);
    }
    return render::ToPixel(render::colour::Black);
  }

  // The part of the picture drawn with its top-left corner at (x, y): its own pixels where
  // opaque, the underlay where a bitmap has its key colour. Only rows the window shows count.
  ::testing::AssertionResult PictureShown(std::string_view name, int x, int y, Part part = {}) {
    const render::Picture& picture = G().pictures.Get(name);
    const int x1 = part.x1 < 0 ? picture.Width() : std::min(part.x1, picture.Width());
    const int y1 = part.y1 < 0 ? picture.Height() : std::min(part.y1, picture.Height());
    const render::FrameSurface& surface = G().FrameSurface;
    for (int py = part.y0; py < y1 && y + py < surface.VisibleHeight(); ++py) {
      for (int px = part.x0; px < x1 && x + px < surface.VisibleWidth(); ++px) {
        const render::Pixel own = picture.At(px, py);
        const bool keyed = picture.IsKeyed() && own == picture.KeyPixel();
        const render::Pixel expected = keyed ? Underlay(x + px, y + py) : own;
        if (At(x + px, y + py) != expected) {
          return ::testing::AssertionFailure()
                 << name << " pixel (" << px << ", " << py << ") at (" << x + px << ", " << y + py
                 << ") is " << std::hex << At(x + px, y + py) << ", expected " << expected;
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  // The text in white at the size with its cell's top-left corner at (x, y), over the
  // underlay: compared with the same text drawn alone on black, every pixel of full coverage
  // must be white and every pixel the glyphs leave untouched must show the underlay.
  ::testing::AssertionResult TextShown(std::string_view text, int x, int y, int size) {
    render::FrameSurface reference(SharedTypeface(), 1000, 60);
    reference.Begin(1000, 60);
    reference.FillRect(0, 0, 1000, 60, render::colour::Black);
    reference.Font.Size(size);
    reference.Font.Color(render::colour::White);
    reference.Brush.Style(render::BrushStyle::Clear);
    reference.TextOut(0, 0, text);
    const int width = reference.TextWidth(text) + 4;
    const int height = reference.TextHeight();
    const render::Pixel white = render::ToPixel(render::colour::White);
    const render::Pixel black = render::ToPixel(render::colour::Black);
    int glyphPixels = 0;
    for (int py = 0; py < height; ++py) {
      for (int px = 0; px < width; ++px) {
        const render::Pixel ref = reference.PixelAt(px, py);
        if (ref != white && ref != black) continue;
        const render::Pixel expected = ref == white ? white : Underlay(x + px, y + py);
        glyphPixels += ref == white;
        if (At(x + px, y + py) != expected) {
          return ::testing::AssertionFailure()
                 << "\"" << text << "\" at size " << size << ": pixel (" << x + px << ", " << y + py
                 << ") is " << std::hex << At(x + px, y + py) << ", expected " << expected;
        }
      }
    }
    if (glyphPixels == 0)
      return ::testing::AssertionFailure() << "no glyph pixels in \"" << text << "\"";
    return ::testing::AssertionSuccess();
  }

  // The badge column of exactly the achievements `earned` at the form's right edge: each
  // earned badge in its row, covered only by the top rows of the next earned one, with its
  // caption at size 12; the rows of the others empty.
  ::testing::AssertionResult BadgeColumnShows(const platform::Form& form, std::set<int> earned) {
    const int badgeX = form.ClientWidth() - 250;
    const int captionX = form.ClientWidth() - 150;
    for (int n = 1; n <= 15; ++n) {
      const int top = 55 * (n - 1);
      const auto& entry = kBadges[static_cast<std::size_t>(n - 1)];
      if (earned.count(n) != 0) {
        const Part visible{.y1 = earned.count(n + 1) != 0 ? 55 : -1};
        if (auto shown = PictureShown(entry.badge, badgeX, top, visible); !shown) return shown;
        if (auto shown = TextShown(entry.caption, captionX, top, 12); !shown) return shown;
      } else {
        const int coveredAbove = earned.count(n - 1) != 0 ? 7 : 0;
        const int bottom = std::min(top + 62, form.ClientHeight());
        const int rowEnd = n == 15 ? bottom : std::min(top + 55, bottom);
        if (auto empty = Untouched(badgeX, top + coveredAbove, form.ClientWidth(), rowEnd);
            !empty) {
          return empty << " in the empty row of achievement " << n;
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  // Nothing drawn over the underlay in [x0, x1) x [y0, y1).
  ::testing::AssertionResult Untouched(int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        if (At(x, y) != Underlay(x, y)) {
          return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") was drawn";
        }
      }
    }
    return ::testing::AssertionSuccess();
  }
};

}  // namespace talvek::testing
