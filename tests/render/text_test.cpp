#include "render/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <span>
#include <stdexcept>
#include <string>

#include "render/frame_surface.h"
#include "tests/render/test_support.h"

namespace talvek::render {
namespace {

using testing::SharedTypeface;

constexpr int kWidth = 160;
constexpr int kHeight = 80;

struct Box {
  // The box starts inside out, so the first pixel found sets all four edges, and a box that never
  // met a pixel still has left > right. A single column of ink has left == right and is not empty.
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;  // inclusive
  bool Empty() const { return left > right; }
};

// The bounding box of every pixel that differs from `background`.
Box InkBox(const FrameSurface& surface, Pixel background) {
  Box box;
  for (int y = 0; y < surface.Height(); ++y) {
    for (int x = 0; x < surface.Width(); ++x) {
      if (surface.PixelAt(x, y) == background) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

class TextTest : public ::testing::Test {
 protected:
  TextTest() : surface_(SharedTypeface(), kWidth, kHeight) {
    // Navy must cover the whole surface before a test draws, because InkBox counts every pixel of
    // another colour as ink.
    surface_.FillRect(0, 0, kWidth, kHeight, colour::Navy);
    surface_.Brush.Style(BrushStyle::Clear);
    surface_.Font.Color(colour::White);
  }

  FrameSurface surface_;
  const Pixel navy_ = ToPixel(colour::Navy);
};

TEST(TypefaceTest, FindsTheGameFace) {
  EXPECT_TRUE(std::filesystem::is_regular_file(SharedTypeface().FilePath()))
      << SharedTypeface().FilePath();
}

// The face shipped beside the game wins over an installed one, and loads from a folder whose
// name is not ASCII (a player's folder on Windows, where a narrow path would take the code
// page); a folder without it, or none, leaves the installed face, where the system has one.
TEST(TypefaceTest, TheShippedFaceLoadsFromAnyFolder) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / u8"talvek-Пользователь-面";
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::copy_file(SharedTypeface().FilePath(), folder / kShippedFaceFile);
  const FaceFile shipped = GameFace(folder);
  EXPECT_EQ(folder / kShippedFaceFile, shipped.path);
  Typeface face(shipped);
  EXPECT_EQ(SharedTypeface().TextWidth(12, "Talvek 100%"), face.TextWidth(12, "Talvek 100%"));
  EXPECT_GT(face.CellHeight(12), 0);
  fs::remove(folder / kShippedFaceFile);
  try {
    EXPECT_NE(folder / kShippedFaceFile, GameFace(folder).path);
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(kShippedFaceFile), std::string::npos) << e.what();
  }
  fs::remove_all(folder);
}

TEST(TypefaceTest, AFileThatIsNoFaceIsRefusedByName) {
  namespace fs = std::filesystem;
  const fs::path notAFace = fs::temp_directory_path() / "talvek-not-a-face.ttf";
  { std::ofstream(notAFace, std::ios::binary) << "no face here"; }
  for (const fs::path& path : {notAFace, notAFace.parent_path() / "talvek-no-such-face.ttf"}) {
    try {
      Typeface face(FaceFile{path});
      ADD_FAILURE() << path;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(path.filename().string()), std::string::npos)
          << e.what();
    }
  }
  fs::remove(notAFace);
}

// Points at 96 dpi: the em is 16 pixels at 12 points and 48 at 36, so a capital H, about
// 0.7 em in a face like this one, is about 11 and 34 pixels tall.
TEST_F(TextTest, SizesArePointsAtNinetySixDotsPerInch) {
  // Each entry holds the point size, then the lowest and highest accepted height of the capital.
  for (const auto& [points, capLow, capHigh] : {std::tuple{8, 6, 9}, {12, 9, 13}, {36, 30, 38}}) {
    // Without repainting, the letter of the previous size would still be there and count towards
    // this box.
    surface_.FillRect(0, 0, kWidth, kHeight, colour::Navy);
    surface_.Font.Size(points);
    surface_.TextOut(0, 0, "H");
    const Box ink = InkBox(surface_, navy_);
    ASSERT_FALSE(ink.Empty()) << points;
    const int capHeight = ink.bottom - ink.top + 1;
    EXPECT_GE(capHeight, capLow) << points;
    EXPECT_LE(capHeight, capHigh) << points;
    // Integer division rounds down: 8 points give 768 / 72 = 10, so the line height may be 10 to
    // 15.
    const int em = points * 96 / 72;
    EXPECT_GE(surface_.TextHeight(), em) << points;
    EXPECT_LE(surface_.TextHeight(), em * 3 / 2) << points;
  }
}

TEST_F(TextTest, ClearBrushDrawsOnlyTheGlyphsInsideTheCell) {
  surface_.Font.Size(18);
  const int width = surface_.TextWidth("Hig");
  const int height = surface_.TextHeight();
  surface_.TextOut(10, 12, "Hig");
  // TextOut moves the pen right by the width of the text and leaves y at the top of the cell.
  EXPECT_EQ((Point{10 + width, 12}), surface_.PenPos());

  const Box ink = InkBox(surface_, navy_);
  ASSERT_FALSE(ink.Empty());
  EXPECT_GE(ink.left, 10);
  EXPECT_LT(ink.right, 10 + width);
  // The cell's top is at y, not the baseline: the capital starts below it and the
  // descender of g stays inside the cell.
  EXPECT_GT(ink.top, 12);
  EXPECT_LT(ink.bottom, 12 + height);
  EXPECT_GT(ink.bottom, 12 + height / 2);
  // No background: between the strokes of H the navy shows through.
  int navyInside = 0;
  int fullInk = 0;
  for (int y = ink.top; y <= ink.bottom; ++y) {
    for (int x = ink.left; x <= ink.right; ++x) {
      navyInside += surface_.PixelAt(x, y) == navy_;
      fullInk += surface_.PixelAt(x, y) == ToPixel(colour::White);
    }
  }
  EXPECT_GT(navyInside, 0);
  EXPECT_GT(fullInk, 0);
}

TEST_F(TextTest, SolidBrushFillsTheWholeCellFirst) {
  surface_.Font.Size(12);
  surface_.Font.Color(colour::Black);
  // The fixture left the brush clear, so this passes only if setting a colour makes it solid
  // again: navy left in the cell would fail the check for blue.
  surface_.Brush.Color(colour::Yellow);
  const int width = surface_.TextWidth("Ab");
  const int height = surface_.TextHeight();
  surface_.TextOut(5, 7, "Ab");
  int black = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Pixel pixel = surface_.PixelAt(x, y);
      const bool inCell = x >= 5 && x < 5 + width && y >= 7 && y < 7 + height;
      if (!inCell) {
        ASSERT_EQ(navy_, pixel) << x << "," << y;
        continue;
      }
      // Black blended over yellow: red equals green, no blue.
      ASSERT_EQ((pixel >> 16) & 0xff, (pixel >> 8) & 0xff) << x << "," << y;
      ASSERT_EQ(0u, pixel & 0xff) << x << "," << y;
      black += pixel == 0;
    }
  }
  EXPECT_GT(black, 0);
}

// The rim lies under the text: the glyphs' fully covered pixels, the font colour and the pen
// position are those of the one plain TextOut, and the rim shows exactly where its offsets
// carry ink that the text itself leaves free.
TEST_F(TextTest, RimmedTextKeepsThePlainTextOverItsRim) {
  surface_.Font.Size(12);
  FrameSurface plain(SharedTypeface(), kWidth, kHeight);
  plain.FillRect(0, 0, kWidth, kHeight, colour::Navy);
  plain.Brush.Style(BrushStyle::Clear);
  plain.Font.Color(colour::White);
  plain.Font.Size(12);
  plain.TextOut(10, 12, "Hi8");
  const Pixel white = ToPixel(colour::White);
  for (const auto& offsets :
       {std::span<const Point>(kShadow), std::span<const Point>(kShadowedOutline)}) {
    surface_.FillRect(0, 0, kWidth, kHeight, colour::Navy);
    RimmedTextOut(surface_, 10, 12, "Hi8", offsets, colour::Red);
    EXPECT_EQ(surface_.PenPos(), plain.PenPos());
    EXPECT_EQ(surface_.Font.Color(), colour::White);
    int full = 0, rim = 0;
    // The offsets reach from -1 to 2, so every pixel read stays on the surface.
    for (int y = 2; y < kHeight - 1; ++y) {
      for (int x = 2; x < kWidth - 1; ++x) {
        const bool inked = plain.PixelAt(x, y) != navy_;
        if (plain.PixelAt(x, y) == white) {
          ++full;
          ASSERT_EQ(surface_.PixelAt(x, y), white) << x << ", " << y;
        }
        // Where no offset brings a fully covered glyph pixel, nothing of the rim may show.
        bool underRim = false;
        for (const Point d : offsets) underRim |= plain.PixelAt(x - d.x, y - d.y) == white;
        if (!inked && underRim) {
          ++rim;
          ASSERT_EQ(surface_.PixelAt(x, y), ToPixel(colour::Red)) << x << ", " << y;
        }
        bool nearRim = false;
        for (const Point d : offsets) nearRim |= plain.PixelAt(x - d.x, y - d.y) != navy_;
        if (!inked && !nearRim) {
          ASSERT_EQ(surface_.PixelAt(x, y), navy_) << x << ", " << y;
        }
      }
    }
    EXPECT_GT(full, 0);
    EXPECT_GT(rim, 0);
  }
}

TEST_F(TextTest, TextClippedAtTheTopLeftIsTheVisiblePartOfTheWholeText) {
  FrameSurface whole(SharedTypeface(), kWidth, kHeight);
  whole.FillRect(0, 0, kWidth, kHeight, colour::Navy);
  whole.Brush.Style(BrushStyle::Clear);
  whole.Font.Color(colour::White);
  whole.Font.Size(36);
  whole.TextOut(0, 0, "Wq");
  surface_.Font.Size(36);
  surface_.TextOut(-9, -13, "Wq");
  // Pixel (0, 0) here must match (9, 13) of the whole text. The bounds keep the shifted reads
  // within the other surface.
  for (int y = 0; y + 13 < kHeight; ++y) {
    for (int x = 0; x + 9 < kWidth; ++x) {
      ASSERT_EQ(whole.PixelAt(x + 9, y + 13), surface_.PixelAt(x, y)) << x << "," << y;
    }
  }
}

TEST_F(TextTest, TextStaysInsideTheClipRectangle) {
  surface_.Font.Size(36);
  surface_.Brush.Color(colour::Yellow);
  surface_.ClipTo(8, 6, 30, 20);
  surface_.TextOut(0, 0, "WWW");
  const Box ink = InkBox(surface_, navy_);
  // The yellow cell fills the clip rectangle, so the ink box equals it; right and bottom are
  // exclusive, hence 29 and 19.
  EXPECT_EQ(8, ink.left);
  EXPECT_EQ(6, ink.top);
  EXPECT_EQ(29, ink.right);
  EXPECT_EQ(19, ink.bottom);
}

TEST_F(TextTest, TextFarOutsideDrawsNothing) {
  surface_.Font.Size(36);
  surface_.Brush.Color(colour::Yellow);
  const int width = surface_.TextWidth("Far away");
  surface_.TextOut(INT_MAX - 3, 10, "Far away");
  // Only y is checked, since INT_MAX - 3 plus the width does not fit in an int.
  EXPECT_EQ(10, surface_.PenPos().y);
  surface_.TextOut(10, INT_MAX - 3, "Far away");
  surface_.TextOut(10, INT_MIN, "Far away");
  surface_.TextOut(INT_MIN, INT_MIN, "Far away");
  EXPECT_EQ((Point{INT_MIN + width, INT_MIN}), surface_.PenPos());
  // The cell ends at column -1 here and starts at the first column past the right edge in the next
  // call.
  surface_.TextOut(-width, 10, "Far away");
  surface_.TextOut(kWidth, 10, "Far away");
  EXPECT_TRUE(InkBox(surface_, navy_).Empty());
}

TEST(TypefaceTest, DecodesUtf8AndReplacesMalformedBytes) {
  Typeface& face = SharedTypeface();
  const int a = face.TextWidth(12, "a");
  const int eAcute = face.TextWidth(12, "\xc3\xa9");
  const int replacement = face.TextWidth(12, "\xef\xbf\xbd");
  EXPECT_EQ(face.TextWidth(12, "e"), eAcute);
  // The literal is split because a hex escape takes every hex digit after it, and would swallow
  // the final a.
  EXPECT_EQ(2 * a + eAcute, face.TextWidth(12,
                                           "a\xc3\xa9"
                                           "a"));
  EXPECT_EQ(2 * a + replacement, face.TextWidth(12,
                                                "a\xff"
                                                "a"));
  // A three-byte sequence cut short gives one replacement for both its bytes, and the a that
  // interrupts it is still read.
  EXPECT_EQ(2 * a + replacement, face.TextWidth(12,
                                                "a\xe2\x82"
                                                "a"));
  EXPECT_EQ(a + replacement, face.TextWidth(12, "a\xc3"));
  EXPECT_EQ(0, face.TextWidth(12, ""));
}

}  // namespace
}  // namespace talvek::render
