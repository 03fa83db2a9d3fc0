// The battle backdrop keeps the brightness of its art, and the display's texts stay readable on
// it by their own dark outline: the boss's caption (teal) and numbers (fuchsia) lie on the
// scrolling backdrop, the player's numbers and the score on the black bands. Readable means
// that nearly every glyph pixel reaches 3 : 1 contrast (WCAG relative luminance) against the
// pixels around it, wherever the backdrop has scrolled to.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/decode.h"
#include "assets/embedded.h"
#include "assets/geometry.h"
#include "battle/phases.h"
#include "game/frame_cycle.h"
#include "render/colour.h"
#include "render/picture.h"
#include "tests/support/game_fixture.h"

namespace talvek::assets {
namespace {

using render::Pixel;

// sRGB to linear light, per 8-bit value: the measurement reads millions of pixels.
double LinearLight(unsigned channel) {
  static const std::array<double, 256> kTable = [] {
    std::array<double, 256> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
      const double c = static_cast<double>(i) / 255.0;
      table[i] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    return table;
  }();
  return kTable[channel];
}

double Luminance(Pixel p) {
  return 0.2126 * LinearLight((p >> 16) & 0xff) + 0.7152 * LinearLight((p >> 8) & 0xff) +
         0.0722 * LinearLight(p & 0xff);
}

double Contrast(double a, double b) {
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The mean grey (Rec. 709 weights on the stored values) of a block of the picture.
double MeanGrey(const render::Picture& picture, int left, int top, int width, int height) {
  double sum = 0;
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) {
      const Pixel p = picture.At(x, y);
      sum += 0.2126 * ((p >> 16) & 0xff) + 0.7152 * ((p >> 8) & 0xff) + 0.0722 * (p & 0xff);
    }
  }
  return sum / (static_cast<double>(width) * height);
}

// The panorama is as bright as its gas and stars make it: no band of it is dimmed behind the
// texts. The figures are those of the art before any such dimming.
TEST(BattleBackdrop, KeepsTheBrightnessOfItsArt) {
  const render::Picture backdrop = DecodeJpeg(*EmbeddedFile("Form4.Image2"));
  ASSERT_EQ(backdrop.Width(), backdrop::kWidth);
  ASSERT_EQ(backdrop.Height(), backdrop::kHeight);
  struct Block {
    const char* what;
    int left, top, width, height;
    double grey;
  };
  for (const Block& b : {Block{"rows 311 to 1243", 0, 311, backdrop::kWidth, 933, 20.0},
                         Block{"the first 1920 x 980", 0, 0, 1920, 980, 19.8}}) {
    const double grey = MeanGrey(backdrop, b.left, b.top, b.width, b.height);
    std::printf("mean grey of %s: %.2f\n", b.what, grey);
    EXPECT_NEAR(grey, b.grey, 0.1 * b.grey) << b.what;
  }
}

// Which text of the display a pixel belongs to, by the rows it lies in.
enum TextKind { kCaption, kBossNumbers, kPlayerNumbers, kScore, kTextKinds };
constexpr const char* kTextNames[kTextKinds] = {"boss caption", "boss numbers", "player numbers",
                                                "score"};

struct Tally {
  long glyphs = 0, readable = 0;
  double Share() const { return glyphs ? static_cast<double>(readable) / glyphs : 1.0; }
};

class HudTextContrast : public testing::GameTest {
 protected:
  HudTextContrast() {
    G().Form1.Button1Click();
    G().Form2.Image1Click();
    S().FrigatesLeft = 0;  // the boss fight: every text of the display shows
  }

  int W() { return G().Form4.ClientWidth(); }
  int H() { return G().Form4.ClientHeight(); }

  TextKind KindOfRow(int y) {
    if (y < backdrop::kTop) return kScore;
    if (y >= H() - 100) return kPlayerNumbers;
    return y < H() - hud_text::kBossNumbersRise ? kCaption : kBossNumbers;
  }

  void Texts() {
    battle::Numbers(G());
    battle::BossCaption(G());
    battle::ScoreText(G());
  }

  // The battle's frame as far as the texts see it: cleared playfield, backdrop at the scroll,
  // bands, then the texts, or only the plate they stand on. Drawing is clipped to `clip` (x1,
  // y1, x2, y2) when it is given.
  void BattleFrame(int scroll, const int* clip, bool texts = true) {
    game::BeginFrame(G(), G().Form4);
    if (clip) G().FrameSurface.ClipTo(clip[0], clip[1], clip[2], clip[3]);
    battle::ClearPlayfield(G());
    S().BackdropX = scroll;
    battle::Backdrop(G());
    battle::BlackBands(G());
    if (texts) {
      Texts();
    } else {
      battle::BossPlate(G());
    }
  }

  // The texts drawn on black: per pixel, the luminance of the ink of a glyph pixel (one that
  // its text lights to at least half the ink), kTouched where a text lights it less, and
  // kUntouched where no text reaches. Teal is the only ink without red, fuchsia the only one
  // without green; the score is white.
  static constexpr double kUntouched = -1, kTouched = -2;
  std::vector<double> Glyphs() {
    game::BeginFrame(G(), G().Form4);
    G().FrameSurface.FillRect(0, 0, W(), H(), render::colour::Black);
    Texts();
    std::vector<double> glyphs(static_cast<std::size_t>(W()) * H());
    for (int y = 0; y < H(); ++y) {
      for (int x = 0; x < W(); ++x) {
        const Pixel p = G().FrameSurface.PixelAt(x, y);
        const unsigned r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
        const render::Colour ink = r == 0   ? render::colour::Teal
                                   : g == 0 ? render::colour::Fuchsia
                                            : render::colour::White;
        const unsigned full = r == 0 ? 128 : 255;
        double& here = glyphs[static_cast<std::size_t>(y) * W() + x];
        if (p == 0)
          here = kUntouched;
        else if (2 * std::max({r, g, b}) < full)
          here = kTouched;
        else
          here = Luminance(render::ToPixel(ink));
      }
    }
    return glyphs;
  }

  // Counts, per text, the glyph pixels within [x1, x2) x [y1, y2) whose ink reaches 3 : 1
  // against the mean luminance of the pixels within 2 pixels of them that no text reaches:
  // the outline and the art beyond it, as the frame shows them.
  void Measure(const std::vector<double>& glyphs, int x1, int y1, int x2, int y2,
               Tally (&tally)[kTextKinds]) {
    const auto at = [&](int x, int y) { return glyphs[static_cast<std::size_t>(y) * W() + x]; };
    // The luminance of the frame within the area and 2 pixels around it, read once.
    const int left = std::max(x1 - 2, 0), top = std::max(y1 - 2, 0);
    const int right = std::min(x2 + 2, W()), bottom = std::min(y2 + 2, H());
    std::vector<double> light(static_cast<std::size_t>(right - left) * (bottom - top));
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        light[static_cast<std::size_t>(y - top) * (right - left) + (x - left)] =
            Luminance(G().FrameSurface.PixelAt(x, y));
      }
    }
    const auto lightAt = [&](int x, int y) {
      return light[static_cast<std::size_t>(y - top) * (right - left) + (x - left)];
    };
    for (int y = std::max(y1, 2); y < std::min(y2, H() - 2); ++y) {
      for (int x = std::max(x1, 2); x < std::min(x2, W() - 2); ++x) {
        const double ink = at(x, y);
        if (ink < 0) continue;
        double around = 0;
        int count = 0;
        for (int dy = -2; dy <= 2; ++dy) {
          for (int dx = -2; dx <= 2; ++dx) {
            if (at(x + dx, y + dy) != kUntouched) continue;
            around += lightAt(x + dx, y + dy);
            ++count;
          }
        }
        Tally& t = tally[KindOfRow(y)];
        ++t.glyphs;
        t.readable += count == 0 || Contrast(ink, around / count) >= 3.0;
      }
    }
  }
};

TEST_F(HudTextContrast, EveryTextStandsOutOverTheWholeScroll) {
  struct Client {
    int width, height;
  };
  for (const Client client : {Client{1366, 768}, Client{1920, 1080}, Client{2560, 1440}}) {
    G().Form4.SetClientSize(client.width, client.height);
    std::vector<double> glyphs[5];
    for (int level = 1; level <= 5; ++level) {
      S().Level = level;
      glyphs[level - 1] = Glyphs();
    }
    // The player's numbers and the score lie on the bands, which cover the backdrop.
    Tally tally[kTextKinds];
    S().Level = 1;
    BattleFrame(1, nullptr);
    Measure(glyphs[0], 0, 0, W(), H(), tally);
    // The caption and boss numbers over every scroll position: BackdropX counts up from 1
    // and the backdrop has left the window once it reaches the picture's width. The caption
    // of each level takes its turn.
    const int clip[4] = {W() - hud_text::kColumns[0] - 3, H() - hud_text::kCaptionRise - 3, W(),
                         H() - 100};
    Tally worst[kTextKinds];
    int worstScroll[kTextKinds] = {};
    for (int scroll = 2; scroll <= backdrop::kWidth; ++scroll) {
      S().Level = 1 + scroll % 5;
      BattleFrame(scroll, clip);
      Tally here[kTextKinds];
      Measure(glyphs[S().Level - 1], clip[0], clip[1], clip[2], clip[3], here);
      for (int k : {kCaption, kBossNumbers}) {
        tally[k].glyphs += here[k].glyphs;
        tally[k].readable += here[k].readable;
        if (worst[k].glyphs == 0 || here[k].Share() < worst[k].Share()) {
          worst[k] = here[k];
          worstScroll[k] = scroll;
        }
      }
    }
    for (int k = 0; k < kTextKinds; ++k) {
      std::printf("%4d rows, %-14s: %.4f of %ld glyph pixels reach 3 : 1", client.height,
                  kTextNames[k], tally[k].Share(), tally[k].glyphs);
      if (worst[k].glyphs) std::printf(", %.4f at BackdropX %d", worst[k].Share(), worstScroll[k]);
      std::printf("\n");
      EXPECT_GT(tally[k].glyphs, 0) << kTextNames[k];
      EXPECT_GE(tally[k].Share(), 0.99) << kTextNames[k] << " at " << client.height << " rows";
    }
  }
}

// The boss's caption and numbers stand on a dark plate of their own: without their outline
// the caption's glyphs reach 3 : 1 against the plate beside them nearly everywhere, over the
// whole scroll, the boss of every level in turn.
TEST_F(HudTextContrast, TheBossCaptionStandsOutOnItsPlateWithoutItsOutline) {
  struct Client {
    int width, height;
  };
  for (const Client client : {Client{1366, 768}, Client{1920, 1080}, Client{2560, 1440}}) {
    G().Form4.SetClientSize(client.width, client.height);
    std::vector<double> glyphs[5];
    for (int level = 1; level <= 5; ++level) {
      S().Level = level;
      glyphs[level - 1] = Glyphs();
    }
    const int clip[4] = {W() - hud_text::kColumns[0] - 8, H() - hud_text::kCaptionRise - 8, W(),
                         H() - 100};
    Tally tally[kTextKinds], worst[kTextKinds];
    int worstScroll = 0;
    for (int scroll = 2; scroll <= backdrop::kWidth; ++scroll) {
      S().Level = 1 + scroll % 5;
      BattleFrame(scroll, clip, false);
      Tally here[kTextKinds];
      Measure(glyphs[S().Level - 1], clip[0], clip[1], clip[2], clip[3], here);
      for (int k : {kCaption, kBossNumbers}) {
        tally[k].glyphs += here[k].glyphs;
        tally[k].readable += here[k].readable;
      }
      if (worst[kCaption].glyphs == 0 || here[kCaption].Share() < worst[kCaption].Share()) {
        worst[kCaption] = here[kCaption];
        worstScroll = scroll;
      }
    }
    for (int k : {kCaption, kBossNumbers}) {
      std::printf("%4d rows, %-12s on its plate: %.4f of %ld glyph pixels reach 3 : 1\n",
                  client.height, kTextNames[k], tally[k].Share(), tally[k].glyphs);
      EXPECT_GT(tally[k].glyphs, 0) << kTextNames[k];
    }
    std::printf("%4d rows, worst caption: %.4f at BackdropX %d\n", client.height,
                worst[kCaption].Share(), worstScroll);
    EXPECT_GE(tally[kCaption].Share(), 0.99) << client.height << " rows";
    EXPECT_GE(worst[kCaption].Share(), 0.99) << client.height << " rows, BackdropX " << worstScroll;
  }
}

}  // namespace
}  // namespace talvek::assets
