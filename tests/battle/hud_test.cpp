#include "battle/hud.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "battle/phases.h"
#include "game/frame_cycle.h"
#include "render/colour.h"
#include "tests/battle/phase_fixture.h"

namespace talvek::testing {
namespace {

using render::Pixel;
using render::ToPixel;
namespace colour = render::colour;

constexpr Pixel kBlack = ToPixel(colour::Black);
constexpr Pixel kWhite = ToPixel(colour::White);
constexpr Pixel kGreen = ToPixel(colour::Green);
constexpr Pixel kTeal = ToPixel(colour::Teal);
constexpr Pixel kYellow = ToPixel(colour::Yellow);
// The frame's white under the boss's plate, at an eighth of its light.
constexpr render::Colour kOnPlate = 0x1f1f1f;
constexpr bool kPlate = true;

// A display phase run on its own on the battle screen's frame, which starts white.
class HudTest : public PhaseTest {
 protected:
  int Cx() { return W() / 2; }

  // What a picture drawn at (x, y) shows at the window pixel (wx, wy), or `otherwise` where
  // the picture does not reach or is transparent.
  Pixel PictureOr(const char* name, int x, int y, int wx, int wy, Pixel otherwise) {
    const render::Picture& p = Picture(name);
    const int px = wx - x;
    const int py = wy - y;
    if (px < 0 || py < 0 || px >= p.Width() || py >= p.Height()) return otherwise;
    if (p.IsKeyed() && p.At(px, py) == p.KeyPixel()) return otherwise;
    return p.At(px, py);
  }

  // Expects exactly the text that a surface of the same background shows when the text is
  // written at (x, y) in that colour and size with a clear brush over the display's black
  // outline and shadow: the value, its place, colour and size all show in the pixels of its
  // cell and of the rim around it.
  // A text of the boss stands on its plate, which reaches from 6 pixels left of and above the
  // caption down to the status icons' top row, at an eighth of the light under it.
  void ExpectText(int x, int y, std::string_view text, render::Colour c, int size,
                  render::Colour background = colour::White, bool onPlate = false) {
    render::FrameSurface reference(SharedTypeface(), W(), H());
    reference.Begin(W(), H());
    reference.FillRect(0, 0, W(), H(), background);
    if (onPlate) reference.Dim(W() - 306, H() - 171, W(), H() - 120, 3);
    reference.Brush.Style(render::BrushStyle::Clear);
    reference.Font.Size(size);
    reference.Font.Color(c);
    render::RimmedTextOut(reference, x, y, text, render::kShadowedOutline);
    const int width = reference.TextWidth(text);
    const int height = reference.TextHeight();
    int inked = 0;
    for (int yy = y - 1; yy < y + height + 2; ++yy) {
      for (int xx = x - 1; xx < x + width + 2; ++xx) {
        inked += reference.PixelAt(xx, yy) != ToPixel(background) &&
                 reference.PixelAt(xx, yy) != ToPixel(kOnPlate);
        ASSERT_EQ(At(xx, yy), reference.PixelAt(xx, yy))
            << '"' << text << "\" at " << xx - x << ", " << yy - y;
      }
    }
    EXPECT_GT(inked, 0) << text;
  }

  void ExpectBlank(int x1, int y1, int x2, int y2, render::Colour ground = colour::White) {
    for (int y = y1; y < y2; ++y) {
      for (int x = x1; x < x2; ++x) ASSERT_EQ(At(x, y), ToPixel(ground)) << x << ", " << y;
    }
  }
};

// ---- Kill-clock bar -----------------------------------------------------------------------

// The green fill runs from CX - 170 to CX + 130 - KillClock div 10; the rest of it up to
// CX + 170 is black, and the rows between frame and fill stay undrawn.
TEST_F(HudTest, KillClockBarShrinksOneColumnEveryTenTicks) {
  struct Case {
    int killClock, greenPixels;
  };
  for (const Case& c : {Case{0, 301}, Case{19, 300}, Case{1234, 178}, Case{2999, 2}}) {
    game::BeginFrame(G(), G().Form4);
    S().KillClock = c.killClock;
    battle::KillClockBar(G());
    const int cx = Cx();
    const int greenEnd = cx - 170 + c.greenPixels - 1;
    for (int y = 105; y <= 109; ++y) {
      EXPECT_EQ(At(cx - 171, y), kWhite) << c.killClock;
      EXPECT_EQ(At(cx - 170, y), kGreen) << c.killClock;
      EXPECT_EQ(At(greenEnd, y), kGreen) << c.killClock;
      EXPECT_EQ(At(greenEnd + 1, y), kBlack) << c.killClock;
      EXPECT_EQ(At(cx + 170, y), kBlack) << c.killClock;
      EXPECT_EQ(At(cx + 171, y), kWhite) << c.killClock;
      EXPECT_EQ(At(cx + 172, y), kGreen) << c.killClock;
    }
    for (int y : {103, 111}) {
      for (int x : {cx - 172, cx, cx + 172}) EXPECT_EQ(At(x, y), kGreen) << x - cx << ", " << y;
      EXPECT_EQ(At(cx - 173, y), kWhite);
      EXPECT_EQ(At(cx + 173, y), kWhite);
    }
    for (int y : {104, 110}) EXPECT_EQ(At(cx, y), kWhite) << y;
  }
}

TEST_F(HudTest, SmallTitleLogoSitsAt10And50) {
  battle::SmallTitleLogo(G());
  const render::Picture& logo = Picture("Form3.Image17");
  int shown = 0;
  for (int y = 0; y < logo.Height(); ++y) {
    for (int x = 0; x < logo.Width(); ++x) {
      const Pixel expected = PictureOr("Form3.Image17", 10, 50, 10 + x, 50 + y, kWhite);
      shown += expected != kWhite;
      ASSERT_EQ(At(10 + x, 50 + y), expected) << x << ", " << y;
    }
  }
  EXPECT_GT(shown, 0);
}

// ---- Capacitor gauge ----------------------------------------------------------------------

// The left end loses CapacitorLoad + 1 columns, the right end CapacitorLoad columns of the
// picture (its first line lies just right of it); a negative load blacks out nothing.
TEST_F(HudTest, CapacitorGaugeIsBlackedOutFromBothEnds) {
  struct Case {
    int load, leftBlack, rightBlack;
  };
  for (const Case& c : {Case{-1, 0, 0}, Case{0, 1, 0}, Case{30, 31, 30}, Case{100, 101, 100}}) {
    game::BeginFrame(G(), G().Form4);
    S().CapacitorLoad = c.load;
    battle::LowerHud(G());
    const int gaugeX = Cx() - 100;
    const int gaugeY = H() - 100;
    int shown = 0;
    for (int row : {5, 30, 95}) {  // clear of the centre light and line
      for (int col = 0; col < 200; ++col) {
        const bool black = col < c.leftBlack || col >= 200 - c.rightBlack;
        const Pixel picture =
            PictureOr("Form4.Image6", gaugeX, gaugeY, gaugeX + col, gaugeY + row, kWhite);
        shown += !black && picture != kBlack;
        ASSERT_EQ(At(gaugeX + col, gaugeY + row), black ? kBlack : picture)
            << "load " << c.load << ", column " << col << ", row " << row;
      }
      // Just right of the picture, the right end's first line.
      EXPECT_EQ(At(gaugeX + 200, gaugeY + row), c.load >= 0 ? kBlack : kWhite) << c.load;
    }
    if (c.load < 100) {
      EXPECT_GT(shown, 0) << c.load;
    }
  }
}

TEST_F(HudTest, CentreLightAndLineShowEvenOnAnEmptyCapacitor) {
  S().CapacitorLoad = 100;
  battle::LowerHud(G());
  const int cx = Cx();
  const int h = H();
  for (auto [x, y] :
       {std::pair{cx, h - 55}, {cx - 6, h - 50}, {cx + 5, h - 45}, {cx - 1, h - 59}}) {
    EXPECT_EQ(At(x, y), kYellow) << x - cx << ", " << y - h;
  }
  for (auto [x, y] : {std::pair{cx - 10, h - 60}, {cx + 9, h - 41}, {cx, h - 61}, {cx, h - 40}}) {
    EXPECT_EQ(At(x, y), kBlack) << x - cx << ", " << y - h;  // outside the disc
  }
  for (int x : {cx - 100, cx - 50, cx + 99}) EXPECT_EQ(At(x, h - 50), kYellow) << x - cx;
  EXPECT_EQ(At(cx + 100, h - 50), kBlack);
}

// ---- Module and status icons --------------------------------------------------------------

TEST_F(HudTest, RunningModulesGetABlinkingTealBoxOverTheirIcon) {
  struct Case {
    int gun, repairer, afterburner, blink;
  };
  const char* icons[] = {"Form3.Image11", "Form3.Image12", "Form3.Image13"};
  for (const Case& c : {Case{100, 0, 0, 1}, Case{0, 25, 0, 1}, Case{0, 0, 50, 1},
                        Case{100, 25, 50, 0}, Case{0, 0, 0, 1}}) {
    game::BeginFrame(G(), G().Form4);
    S().GunCycle = c.gun;
    S().RepairerCycle = c.repairer;
    S().AfterburnerCycle = c.afterburner;
    S().BlinkPhase = c.blink;
    battle::LowerHud(G());
    const int cycles[] = {c.gun, c.repairer, c.afterburner};
    const int top = H() - 120;
    for (int m = 0; m < 3; ++m) {
      const int left = 100 + 100 * m;
      const bool boxed = cycles[m] > 0 && c.blink == 1;
      // The box's outline: 65 x 65 pixels from the icon's top-left corner.
      for (auto [x, y] : {std::pair{left, top},
                          {left + 64, top},
                          {left + 64, top + 64},
                          {left, top + 64},
                          {left + 32, top},
                          {left + 64, top + 32},
                          {left + 32, top + 64},
                          {left, top + 32}}) {
        const Pixel icon = PictureOr(icons[m], left, top, x, y, kWhite);
        EXPECT_EQ(At(x, y), boxed ? kTeal : icon)
            << "module " << m << " at " << x - left << ", " << y - top << ", blink " << c.blink;
      }
      // Inside and outside the outline, the icon shows unchanged.
      for (auto [x, y] :
           {std::pair{left + 1, top + 1}, {left + 63, top + 63}, {left + 65, top + 10}}) {
        EXPECT_EQ(At(x, y), PictureOr(icons[m], left, top, x, y, kWhite)) << "module " << m;
      }
    }
  }
}

// The click handler starts a module strictly inside the outline the display draws.
TEST_F(HudTest, ModuleBoxesAreTheDrawnOutlines) {
  const int h = 1080;
  for (int m = 0; m < 3; ++m) {
    const assets::Box box = battle::hud::ModuleBox(m, h);
    const int left = 100 + 100 * m;
    EXPECT_TRUE(box.Contains(left + 1, h - 119)) << m;
    EXPECT_TRUE(box.Contains(left + 63, h - 57)) << m;
    EXPECT_FALSE(box.Contains(left, h - 90)) << m;
    EXPECT_FALSE(box.Contains(left + 64, h - 90)) << m;
    EXPECT_FALSE(box.Contains(left + 30, h - 120)) << m;
    EXPECT_FALSE(box.Contains(left + 30, h - 56)) << m;
  }
}

TEST_F(HudTest, StatusIconsReadShieldArmourStructureAtTheRightEdge) {
  battle::LowerHud(G());
  const int top = H() - 120;
  struct Icon {
    const char* name;
    int left;
  };
  for (const Icon& icon : {Icon{"Form3.Image14", W() - 300}, Icon{"Form3.Image15", W() - 200},
                           Icon{"Form3.Image16", W() - 100}}) {
    const render::Picture& p = Picture(icon.name);
    for (int y = 0; y < p.Height(); ++y) {
      for (int x = 0; x < p.Width(); ++x) {
        ASSERT_EQ(At(icon.left + x, top + y), p.At(x, y)) << icon.name << " at " << x << ", " << y;
      }
    }
  }
}

// ---- Texts --------------------------------------------------------------------------------

TEST_F(HudTest, BossFightShowsTheBossNumbersAboveTheIconsAndThePlayersBelow) {
  S().FrigatesLeft = 0;
  S().BossShield = 187;
  S().BossArmour = 0;
  S().BossStructure = -7;
  S().PlayerShield = 100;
  S().PlayerArmour = 243;
  S().PlayerStructure = 5;
  battle::Numbers(G());
  ExpectText(W() - 300, H() - 140, "187", colour::Fuchsia, 12, colour::White, kPlate);
  ExpectText(W() - 200, H() - 140, "0", colour::Fuchsia, 12, colour::White, kPlate);
  ExpectText(W() - 100, H() - 140, "-7", colour::Fuchsia, 12, colour::White, kPlate);
  ExpectText(W() - 300, H() - 55, "100", colour::Teal, 12);
  ExpectText(W() - 200, H() - 55, "243", colour::Teal, 12);
  ExpectText(W() - 100, H() - 55, "5", colour::Teal, 12);
}

// In the boss fight a dark plate lies under the caption and the boss's numbers: from 6 pixels
// left of and above the caption to 5 beyond the longer of the caption and the numbers, down to
// just above the status icons. It keeps an eighth of the light of what lies under it.
TEST_F(HudTest, TheBossFightsTextsStandOnAPlateOfTheirOwn) {
  for (const int frigates : {3, 0}) {
    game::BeginFrame(G(), G().Form4);
    S().FrigatesLeft = frigates;
    S().Level = 5;
    battle::Numbers(G());
    const Pixel plate = frigates == 0 ? ToPixel(kOnPlate) : kWhite;
    for (const auto& [x, y] : {std::pair{W() - 306, H() - 171}, std::pair{W() - 306, H() - 121},
                               std::pair{W() - 100, H() - 150}})
      EXPECT_EQ(At(x, y), plate) << frigates << " frigates: " << x - W() << ", " << y - H();
    for (const auto& [x, y] : {std::pair{W() - 307, H() - 171}, std::pair{W() - 306, H() - 172},
                               std::pair{W() - 306, H() - 120}})
      EXPECT_EQ(At(x, y), kWhite) << frigates << " frigates: " << x - W() << ", " << y - H();
  }
  int right = W() - 306;
  while (right < W() && At(right, H() - 171) == ToPixel(kOnPlate)) ++right;
  G().FrameSurface.Font.Size(12);
  const int caption = W() - 300 + G().FrameSurface.TextWidth("Brevannon - Torlain Battleship");
  const int structure = W() - 100 + G().FrameSurface.TextWidth(std::to_string(S().BossStructure));
  EXPECT_EQ(right, std::max(caption, structure) + 7);
}

TEST_F(HudTest, ApproachWaveShowsOnlyThePlayersNumbers) {
  S().FrigatesLeft = 4;
  S().PlayerShield = 61;
  battle::Numbers(G());
  ExpectBlank(W() - 300, H() - 145, W(), H() - 121);
  ExpectText(W() - 300, H() - 55, "61", colour::Teal, 12);
}

// The caption takes the font the numbers left: teal, 12 points.
TEST_F(HudTest, BossCaptionNamesTheBossOfTheLevel) {
  struct Case {
    int level;
    const char* caption;
  };
  for (const Case& c :
       {Case{1, "Sovrak - Vessic Battlecruiser"}, Case{2, "Elvaris - Torlain Command"},
        Case{3, "Tyvan - Dathric Battleship"}, Case{4, "Ostrane - Vessic Battleship"},
        Case{5, "Brevannon - Torlain Battleship"}}) {
    game::BeginFrame(G(), G().Form4);
    S().Level = c.level;
    S().FrigatesLeft = 0;
    battle::Numbers(G());
    battle::BossCaption(G());
    ExpectText(W() - 300, H() - 165, c.caption, colour::Teal, 12, colour::White, kPlate);
  }
}

TEST_F(HudTest, NoCaptionForALevelOutsideOneToFive) {
  for (int level : {0, 6}) {
    game::BeginFrame(G(), G().Form4);
    S().Level = level;
    S().FrigatesLeft = 0;
    battle::Numbers(G());
    battle::BossCaption(G());
    ExpectBlank(W() - 300, H() - 170, W() - 101, H() - 142, kOnPlate);
  }
}

TEST_F(HudTest, ScoreIsLargeAndWhiteAtTheTopRight) {
  G().FrameSurface.FillRect(0, 0, W(), H(), colour::Black);
  S().Score = 12345;
  battle::Numbers(G());
  battle::ScoreText(G());
  ExpectText(W() - 200, 10, "12345", colour::White, 36, colour::Black);
}

}  // namespace
}  // namespace talvek::testing

namespace talvek::testing {
namespace {

// A whole battle tick on clients wider than 2000 pixels: the score, the status icons and the
// numbers, all anchored to the right edge, show at their places.
class WideClientTest : public GameTest, public ::testing::WithParamInterface<render::Point> {
 protected:
  int W() const { return GetParam().x; }
  int H() const { return GetParam().y; }
  Pixel At(int x, int y) { return G().FrameSurface.PixelAt(x, y); }

  // Every pixel that the text fully covers when written at (x, y) in that colour and size has
  // exactly that colour in the frame, whatever lies behind the text's edges. Fully covered
  // are the pixels that show the colour on both a black and a white background.
  void ExpectInk(int x, int y, std::string_view text, render::Colour c, int size) {
    constexpr int kWidth = 200, kHeight = 60;
    const auto written = [&](render::Colour background) {
      auto surface = std::make_unique<render::FrameSurface>(SharedTypeface(), kWidth, kHeight);
      surface->FillRect(0, 0, kWidth, kHeight, background);
      surface->Brush.Style(render::BrushStyle::Clear);
      surface->Font.Size(size);
      surface->Font.Color(c);
      surface->TextOut(0, 0, text);
      return surface;
    };
    const auto onBlack = written(colour::Black);
    const auto onWhite = written(colour::White);
    int inked = 0;
    for (int yy = 0; yy < kHeight; ++yy) {
      for (int xx = 0; xx < kWidth; ++xx) {
        if (onBlack->PixelAt(xx, yy) != ToPixel(c) || onWhite->PixelAt(xx, yy) != ToPixel(c))
          continue;
        ++inked;
        ASSERT_EQ(At(x + xx, y + yy), ToPixel(c)) << '"' << text << "\" at " << xx << ", " << yy;
      }
    }
    EXPECT_GT(inked, 3) << text;
  }
};

TEST_P(WideClientTest, TheRightAnchoredHudShowsAtItsPlace) {
  host_.fullWidth = W();
  host_.fullHeight = H();
  G().Form1.Button1Click();
  G().Form2.Image1Click();
  ASSERT_EQ(G().Form4.ClientWidth(), W());
  S().FrigatesLeft = 0;
  S().Score = 4321;
  S().BossShield = 187;
  S().BossArmour = 96;
  S().BossStructure = 35;
  S().PlayerArmour = 243;
  Tick(G().Form4);
  ASSERT_TRUE(host_.errors.empty()) << host_.errors.front();

  ExpectInk(W() - 200, 10, "4321", colour::White, 36);
  ExpectInk(W() - 300, H() - 140, "187", colour::Fuchsia, 12);
  ExpectInk(W() - 200, H() - 140, "96", colour::Fuchsia, 12);
  ExpectInk(W() - 100, H() - 140, "35", colour::Fuchsia, 12);
  ExpectInk(W() - 200, H() - 55, "243", colour::Teal, 12);
  struct Icon {
    const char* name;
    int left;
  };
  for (const Icon& icon : {Icon{"Form3.Image14", W() - 300}, Icon{"Form3.Image15", W() - 200},
                           Icon{"Form3.Image16", W() - 100}}) {
    const render::Picture& p = G().pictures.Get(icon.name);
    for (int y = 0; y < p.Height(); ++y) {
      for (int x = 0; x < p.Width(); ++x) {
        ASSERT_EQ(At(icon.left + x, H() - 120 + y), p.At(x, y))
            << icon.name << " at " << x << ", " << y;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Hud, WideClientTest,
                         ::testing::Values(render::Point{2560, 1440}, render::Point{3440, 1440}),
                         [](const auto& info) {
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace talvek::testing
