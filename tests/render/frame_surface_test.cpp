/*
 * Checks drawing and pictures pixel by pixel. Small cases draw on a 12 x 8 surface and compare it
 * with letter art; larger ones replay the same seeded shapes on two surfaces that are set up
 * differently but must show the same frame. A frame starts with Begin, which sets its visible part
 * and restores the drawing state, then come the drawing calls, then the reading. Fills of whole
 * rows may still be pending until a read, so raw memory is compared after Pixels() has been
 * called. The picture tests look at runs of unkeyed pixels, reading back, column pieces and
 * rejected sizes.
 */
#include "render/frame_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "render/random.h"
#include "tests/render/test_support.h"

namespace talvek::render {
namespace {

using testing::Art;
using testing::PictureFromArt;
using testing::SharedTypeface;

// The expected art in the table below is laid out for exactly this size, so a change here means
// redrawing all of it.
constexpr int kSurfaceWidth = 12;
constexpr int kSurfaceHeight = 8;

// Bottom-left pixel fuchsia makes fuchsia the key; the fuchsia pixels inside are keyed too.
const Picture& KeyedSprite() {
  static const Picture picture = PictureFromArt("rrrr rffr frrb", true);
  return picture;
}

// Wider than the surface, every other pixel the key.
const Picture& WideKeyedSprite() {
  static const Picture picture =
      PictureFromArt("fnfnfnfnfnfnfn fyfyfyfyfyfyfy fnfnfnfnfnfnfn", true);
  return picture;
}

// The same art as KeyedSprite without a key: its fuchsia pixels are painted like any other colour,
// which lets the two be compared at the same spot.
const Picture& OpaqueSprite() {
  static const Picture picture = PictureFromArt("rrrr rffr frrb", false);
  return picture;
}

// A surface starts white, so white paint on it could not be told from no paint. Over navy, a white
// inside and an untouched inside look different.
void NavyBackground(FrameSurface& s) {
  s.FillRect(0, 0, kSurfaceWidth, kSurfaceHeight, colour::Navy);
}

struct DrawCase {
  const char* name;
  std::function<void(FrameSurface&)> draw;
  // The raw string opens with a line break, so that the first row lines up with the rest in the
  // source; the test drops that one character before comparing.
  const char* expected;  // the whole 12 x 8 surface afterwards, one letter per pixel
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in messages;
// without it a failure would show the struct's raw bytes.
void PrintTo(const DrawCase& c, std::ostream* os) {
  *os << c.name;
}

class DrawingTest : public ::testing::TestWithParam<DrawCase> {};

TEST_P(DrawingTest, PaintsExactlyTheExpectedPixels) {
  FrameSurface surface(SharedTypeface(), kSurfaceWidth, kSurfaceHeight);
  surface.Begin(kSurfaceWidth, kSurfaceHeight);
  GetParam().draw(surface);
  // Comparing the whole surface as one text also catches stray pixels outside the shape, and a
  // failure prints both pictures.
  EXPECT_EQ(std::string(GetParam().expected).substr(1), Art(surface));
}

const DrawCase kDrawCases[] = {
    {"LineLeavesOutItsEndPoint",
     [](FrameSurface& s) {
       // The end point stays unpainted in either direction, so the two lines cover different
       // columns: 1 to 4 going right, but 5 down to 2 going left.
       s.MoveTo(1, 1);
       s.LineTo(5, 1);
       s.MoveTo(5, 3);
       s.LineTo(1, 3);
     },
     R"(
............
.####.......
............
..####......
............
............
............
............
)"},
    {"VerticalLinesBothWays",
     [](FrameSurface& s) {
       // Down from row 0 paints rows 0 to 3, up from row 6 paints rows 6 to 3; rows 4 and 2, the
       // end points, stay white.
       s.MoveTo(3, 0);
       s.LineTo(3, 4);
       s.MoveTo(5, 6);
       s.LineTo(5, 2);
     },
     R"(
...#........
...#........
...#........
...#.#......
.....#......
.....#......
.....#......
............
)"},
    {"SlantedLinesStepToTheNearestPixel",
     [](FrameSurface& s) {
       s.MoveTo(0, 0);
       s.LineTo(4, 4);
       // Eight columns for four rows, so every second column falls halfway between two rows. At
       // column 4 the exact row is 6.5 and row 6 is painted: such ties go to the upper row here.
       s.MoveTo(3, 7);
       s.LineTo(11, 3);
     },
     R"(
#...........
.#..........
..#.........
...#......#.
........##..
......##....
....##......
...#........
)"},
    {"PolylineDrawsEachJointOnce",
     [](FrameSurface& s) {
       s.Pen.Color(colour::Red);
       s.MoveTo(1, 1);
       // LineTo leaves the pen at its end point, so the corner (6,1) left out by this line is the
       // first pixel of the next one. Only the last end point, (1,5), stays white.
       s.LineTo(6, 1);
       s.LineTo(6, 5);
       s.LineTo(1, 5);
     },
     R"(
............
.rrrrrr.....
......r.....
......r.....
......r.....
..rrrrr.....
............
............
)"},
    {"FullWidthLineCoversColumnsZeroToClientWidthMinusOne",
     [](FrameSurface& s) {
       const int clientWidth = 8;
       s.MoveTo(0, 2);
       s.LineTo(clientWidth, 2);
       s.MoveTo(0, 4);
       s.LineTo(kSurfaceWidth, 4);
     },
     R"(
............
............
########....
............
############
............
............
............
)"},
    {"LinesAcrossTheWholeIntRangeClip",
     [](FrameSurface& s) {
       // The distance from INT_MIN to INT_MAX is 2^32 - 1, which does not fit in an int, so
       // differences have to be taken in a wider type before clipping.
       s.MoveTo(INT_MIN, 6);
       s.LineTo(INT_MAX, 6);
       s.MoveTo(9, INT_MAX);
       s.LineTo(9, INT_MIN);
       s.MoveTo(INT_MIN, INT_MIN);
       s.LineTo(INT_MAX, INT_MAX);
       s.Pen.Color(colour::Red);
       // The line moves 2 columns over two billion rows and is at column 4 in its middle, row 0.
       // Rows 0 to 7 are so close to that middle that they all keep column 4. Drawn last, it
       // covers the black lines where they cross.
       s.MoveTo(3, -1000000000);
       s.LineTo(5, 1000000000);
     },
     R"(
#...r....#..
.#..r....#..
..#.r....#..
...#r....#..
....r....#..
....r#...#..
####r#######
....r..#.#..
)"},
    {"LinesOutsideTheSurfaceDrawNothing",
     [](FrameSurface& s) {
       // Lines above, left of and far right of the surface, then two that run exactly along column
       // 12 and row 8, the first ones outside.
       s.MoveTo(-5, -1);
       s.LineTo(20, -1);
       s.MoveTo(-3, 2);
       s.LineTo(-1, 9);
       s.MoveTo(INT_MAX, 0);
       s.LineTo(INT_MAX - 100, 7);
       s.MoveTo(12, 0);
       s.LineTo(12, 8);
       s.MoveTo(0, 8);
       s.LineTo(12, 8);
     },
     R"(
............
............
............
............
............
............
............
............
)"},
    {"EllipseInTwoByTwoBoxIsADot", [](FrameSurface& s) { s.Ellipse(3, 3, 5, 5); },
     R"(
............
............
............
...##.......
...##.......
............
............
............
)"},
    {"EllipseInEightPixelBoxIsADisc",
     [](FrameSurface& s) {
       s.Pen.Color(colour::Red);
       s.Brush.Color(colour::Yellow);
       // The box is columns 2 to 9 and rows 0 to 7: right and bottom edges are exclusive, so a
       // radius of 4 around (6,4) gives a disc 8 pixels across.
       s.Ellipse(6 - 4, 4 - 4, 6 + 4, 4 + 4);
     },
     R"(
....rrrr....
...ryyyyr...
..ryyyyyyr..
..ryyyyyyr..
..ryyyyyyr..
..ryyyyyyr..
...ryyyyr...
....rrrr....
)"},
    {"EllipseWithReversedCornersIsTheSame",
     [](FrameSurface& s) {
       s.Pen.Color(colour::Red);
       s.Brush.Color(colour::Yellow);
       s.Ellipse(10, 8, 2, 0);
     },
     R"(
....rrrr....
...ryyyyr...
..ryyyyyyr..
..ryyyyyyr..
..ryyyyyyr..
..ryyyyyyr..
...ryyyyr...
....rrrr....
)"},
    {"ClearBrushLeavesTheInsideUnpainted",
     [](FrameSurface& s) {
       NavyBackground(s);
       // The pen still draws the outline; the clear brush leaves the navy inside, where the
       // default white brush would have painted over it.
       s.Brush.Style(BrushStyle::Clear);
       s.Ellipse(2, 0, 10, 8);
     },
     R"(
nnnn####nnnn
nnn#nnnn#nnn
nn#nnnnnn#nn
nn#nnnnnn#nn
nn#nnnnnn#nn
nn#nnnnnn#nn
nnn#nnnn#nnn
nnnn####nnnn
)"},
    {"BrushColourAfterClearFillsAgain",
     [](FrameSurface& s) {
       NavyBackground(s);
       s.Brush.Style(BrushStyle::Clear);
       // Setting a colour also makes the brush solid again, with no call to Style in between.
       s.Brush.Color(colour::Red);
       s.Ellipse(2, 0, 10, 8);
     },
     R"(
nnnn####nnnn
nnn#rrrr#nnn
nn#rrrrrr#nn
nn#rrrrrr#nn
nn#rrrrrr#nn
nn#rrrrrr#nn
nnn#rrrr#nnn
nnnn####nnnn
)"},
    {"ClearingTheBrushResetsItsColourToWhite",
     [](FrameSurface& s) {
       NavyBackground(s);
       s.Brush.Color(colour::Red);
       // Going clear drops the red for good. Back on solid, the inside is white, not the colour
       // set before.
       s.Brush.Style(BrushStyle::Clear);
       s.Brush.Style(BrushStyle::Solid);
       s.Ellipse(2, 0, 10, 8);
     },
     R"(
nnnn####nnnn
nnn#....#nnn
nn#......#nn
nn#......#nn
nn#......#nn
nn#......#nn
nnn#....#nnn
nnnn####nnnn
)"},
    {"DegenerateEllipseBoxes",
     [](FrameSurface& s) {
       // With exclusive edges, a box from 3 to 4 holds one pixel and a box from 6 to 6 holds none,
       // so the second and third calls paint nothing. The last one is a column of outline, rows 1
       // to 5.
       s.Ellipse(3, 3, 4, 4);   // one pixel
       s.Ellipse(6, 1, 6, 7);   // no width
       s.Ellipse(7, 2, 11, 2);  // no height
       s.Ellipse(9, 1, 10, 6);  // one column
     },
     R"(
............
.........#..
.........#..
...#.....#..
.........#..
.........#..
............
............
)"},
    {"EllipseClipsAtNegativeCoordinates",
     [](FrameSurface& s) {
       s.Brush.Color(colour::Yellow);
       // Both ellipses are the 8-pixel disc of the earlier cases, cut to a quarter: the lower
       // right one in the top left corner, and the upper left one in the bottom right corner.
       s.Ellipse(-4, -4, 4, 4);
       s.Ellipse(8, 4, 16, 12);
     },
     R"(
yyy#........
yyy#........
yy#.........
##..........
..........##
.........#yy
........#yyy
........#yyy
)"},
    {"EllipseSpanningTheWholeIntRangeShowsItsInside",
     [](FrameSurface& s) {
       s.Brush.Color(colour::Yellow);
       // The centre lies next to the surface's origin and the outline about two billion pixels
       // away, so just the fill shows. The box is 2^32 - 1 wide, more than an int holds.
       s.Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
     },
     R"(
yyyyyyyyyyyy
yyyyyyyyyyyy
yyyyyyyyyyyy
yyyyyyyyyyyy
yyyyyyyyyyyy
yyyyyyyyyyyy
yyyyyyyyyyyy
yyyyyyyyyyyy
)"},
    {"LargeEllipseKeepsItsOutlineExact",
     [](FrameSurface& s) {
       s.Brush.Color(colour::Yellow);
       // With a radius of 50000 and the centre on row 0, the outline has moved in by about 7 * 7 /
       // 100000 of a pixel at row 7, so it must stay in column 0 on all eight rows. The two
       // ellipses after it lie at the ends of the int range and must leave no trace.
       s.Ellipse(0, -50000, 100000, 50000);
       s.Ellipse(INT_MAX - 8, 0, INT_MAX, 8);
       s.Ellipse(INT_MIN, 0, INT_MIN + 8, 8);
     },
     R"(
#yyyyyyyyyyy
#yyyyyyyyyyy
#yyyyyyyyyyy
#yyyyyyyyyyy
#yyyyyyyyyyy
#yyyyyyyyyyy
#yyyyyyyyyyy
#yyyyyyyyyyy
)"},
    {"KeyedPictureSkipsEveryKeyColouredPixel",
     [](FrameSurface& s) {
       NavyBackground(s);
       s.Draw(1, 1, KeyedSprite());
     },
     R"(
nnnnnnnnnnnn
nrrrrnnnnnnn
nrnnrnnnnnnn
nnrrbnnnnnnn
nnnnnnnnnnnn
nnnnnnnnnnnn
nnnnnnnnnnnn
nnnnnnnnnnnn
)"},
    {"OpaquePictureCopiesEveryPixel",
     [](FrameSurface& s) {
       NavyBackground(s);
       s.Draw(1, 1, OpaqueSprite());
     },
     R"(
nnnnnnnnnnnn
nrrrrnnnnnnn
nrffrnnnnnnn
nfrrbnnnnnnn
nnnnnnnnnnnn
nnnnnnnnnnnn
nnnnnnnnnnnn
nnnnnnnnnnnn
)"},
    {"PicturesClipAtEveryEdge",
     [](FrameSurface& s) {
       NavyBackground(s);
       // Clipping must skip source pixels as well as target pixels. Here the sprite's third column
       // lands in column 0 and its second row in row 0, so the corner shows the key, then red.
       s.Draw(-2, -1, KeyedSprite());
       s.Draw(10, 6, KeyedSprite());
       s.Draw(-3, 5, OpaqueSprite());
       s.Draw(9, -2, OpaqueSprite());
     },
     R"(
nrnnnnnnnfrr
rbnnnnnnnnnn
nnnnnnnnnnnn
nnnnnnnnnnnn
nnnnnnnnnnnn
rnnnnnnnnnnn
rnnnnnnnnnrr
bnnnnnnnnnrn
)"},
    {"PicturesFarOutsideDrawNothing",
     [](FrameSurface& s) {
       NavyBackground(s);
       for (const Picture* picture : {&KeyedSprite(), &OpaqueSprite()}) {
         s.Draw(INT_MIN, INT_MIN, *picture);
         s.Draw(INT_MAX, INT_MAX, *picture);
         // Left plus width passes INT_MAX here, and so does top plus height in the next call; a
         // clip test on an overflowed sum could take the picture for visible. The calls after
         // those place it just touching an edge from outside.
         s.Draw(INT_MAX - 2, 0, *picture);
         s.Draw(0, INT_MAX - 1, *picture);
         s.Draw(-4, 0, *picture);
         s.Draw(0, -3, *picture);
         s.Draw(kSurfaceWidth, 0, *picture);
       }
       s.Draw(0, 0, Picture{});
     },
     R"(
nnnnnnnnnnnn
nnnnnnnnnnnn
nnnnnnnnnnnn
nnnnnnnnnnnn
nnnnnnnnnnnn
nnnnnnnnnnnn
nnnnnnnnnnnn
nnnnnnnnnnnn
)"},
    {"ClipLimitsEveryOperationUntilCleared",
     [](FrameSurface& s) {
       // Leaves columns 2 to 6 and rows 1 to 4, with right and bottom exclusive. The line keeps
       // its slope from (0,0) to (12,8): at column 4 the exact row is 2.67, so row 3 is painted.
       s.ClipTo(2, 1, 7, 5);
       s.FillRect(-100, -100, 100, 100, colour::Navy);
       s.MoveTo(0, 0);
       s.LineTo(12, 8);
       s.Brush.Color(colour::Yellow);
       s.Ellipse(4, 3, 12, 11);
       s.Draw(5, 0, OpaqueSprite());
       s.ClearClip();
       s.MoveTo(0, 7);
       s.LineTo(12, 7);
     },
     R"(
............
..#nnrf.....
..n#nfr.....
..nn###.....
..nnn#y.....
............
............
############
)"},
    {"BeginWhitensOnlyTheVisiblePart",
     [](FrameSurface& s) {
       s.FillRect(0, 0, kSurfaceWidth, kSurfaceHeight, colour::Black);
       s.Begin(5, 3);
     },
     R"(
.....#######
.....#######
.....#######
############
############
############
############
############
)"},
    {"BeginClampsTheVisiblePartToTheSurface",
     [](FrameSurface& s) {
       s.FillRect(0, 0, kSurfaceWidth, kSurfaceHeight, colour::Black);
       // The width is cut to 12, so rows 0 to 5 turn white in full. The negative size after it
       // must leave an empty visible part and whiten nothing more.
       s.Begin(5000, 6);
       s.Begin(-1, -1);
     },
     R"(
............
............
............
............
............
............
############
############
)"},
    {"BeginRestoresPenPositionAndClip",
     [](FrameSurface& s) {
       s.Pen.Color(colour::Red);
       s.ClipTo(0, 0, 1, 1);
       s.MoveTo(5, 5);
       s.Begin(kSurfaceWidth, kSurfaceHeight);
       // Black pixels from column 0 to the right edge show three things at once: the red pen, the
       // position (5,5) and the one-pixel clip are all gone.
       s.LineTo(kSurfaceWidth, 0);
     },
     R"(
############
............
............
............
............
............
............
............
)"},
    // The whole-width line is noted, not written, when the picture comes: its key still shows
    // the line, and the white of the rows around it.
    {"KeyedPictureAcrossTheWholeWidthShowsTheRowsThroughItsKey",
     [](FrameSurface& s) {
       s.Pen.Color(colour::Red);
       Line(s, 0, 3, kSurfaceWidth, 3);
       // The picture is 14 wide and starts at -1, so it overhangs both sides. Although it spans
       // the rows it may not count as covering them, since its key pixels must let them through.
       s.Draw(-1, 2, WideKeyedSprite());
     },
     R"(
............
............
n.n.n.n.n.n.
yryryryryryr
n.n.n.n.n.n.
............
............
............
)"},
    {"BeginRestoresASolidWhiteBrush",
     [](FrameSurface& s) {
       s.Brush.Style(BrushStyle::Clear);
       s.Begin(kSurfaceWidth, kSurfaceHeight);
       NavyBackground(s);
       s.Ellipse(2, 0, 10, 8);
     },
     R"(
nnnn####nnnn
nnn#....#nnn
nn#......#nn
nn#......#nn
nn#......#nn
nn#......#nn
nnn#....#nnn
nnnn####nnnn
)"},
};

// The case names become parts of the test names, so they have to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(FrameSurface, DrawingTest, ::testing::ValuesIn(kDrawCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Clipping must only hide pixels, never move them: lines and ellipses that cross the edges of
// a small surface match the same shapes drawn whole on a large surface, shifted.
TEST(FrameSurfaceTest, ClippedShapesMatchTheirUnclippedPixels) {
  constexpr int kSmallWidth = 30, kSmallHeight = 20, kShift = 100;
  FrameSurface small(SharedTypeface(), kSmallWidth, kSmallHeight);
  FrameSurface large(SharedTypeface(), 2 * kShift + kSmallWidth, 2 * kShift + kSmallHeight);
  RandomGenerator random;
  random.Seed(7);
  // If the generator yields 0 to 199, the coordinates run from -90 to 109, and from 10 to 209 once
  // shifted. That fits the large surface of 230 x 220, so nothing is clipped there and it can
  // serve as the reference.
  const auto coordinate = [&] { return random.Random(200) - 90; };
  for (int shape = 0; shape < 400; ++shape) {
    small.Begin(kSmallWidth, kSmallHeight);
    large.Begin(large.Width(), large.Height());
    // Declarators are evaluated from left to right, so the fixed seed gives the same shapes on
    // every run and a failing shape number can be drawn again.
    const int x1 = coordinate(), y1 = coordinate(), x2 = coordinate(), y2 = coordinate();
    if (shape % 2 == 0) {
      small.MoveTo(x1, y1);
      small.LineTo(x2, y2);
      large.MoveTo(x1 + kShift, y1 + kShift);
      large.LineTo(x2 + kShift, y2 + kShift);
    } else {
      small.Brush.Color(colour::Yellow);
      large.Brush.Color(colour::Yellow);
      small.Ellipse(x1, y1, x2, y2);
      large.Ellipse(x1 + kShift, y1 + kShift, x2 + kShift, y2 + kShift);
    }
    for (int y = 0; y < kSmallHeight; ++y) {
      for (int x = 0; x < kSmallWidth; ++x) {
        ASSERT_EQ(large.PixelAt(x + kShift, y + kShift), small.PixelAt(x, y))
            << "shape " << shape << " (" << x1 << "," << y1 << ")-(" << x2 << "," << y2 << ") at "
            << x << "," << y;
      }
    }
  }
}

// Pictures wider than any client here, opaque or keyed (every third pixel is the key, the
// bottom-left pixel's colour): drawn across the whole width they cover the rows whole or not.
const Picture& WidePicture(bool keyed) {
  const auto make = [](bool withKey) {
    // The width, 600, divides by 3, so the key falls in columns 0, 3, 6 and so on of all three
    // rows, the bottom-left pixel included. The mask clears the lowest bit of each channel, so no
    // other pixel can equal fuchsia, whose red and blue are 0xff.
    std::vector<Pixel> pixels(std::size_t{600} * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i)
      pixels[i] =
          i % 3 == 0 ? ToPixel(colour::Fuchsia) : static_cast<Pixel>(i * 0x010203 & 0xfefefe);
    return withKey ? Picture::Keyed(600, 3, std::move(pixels))
                   : Picture::Opaque(600, 3, std::move(pixels));
  };
  static const Picture opaque = make(false);
  static const Picture withKey = make(true);
  return keyed ? withKey : opaque;
}

// Draws the same random lines, ellipses, texts, fills and pictures, many of them crossing the
// visible part's edges and many across its whole width, on every surface of the list.
void DrawRandomShapes(std::initializer_list<FrameSurface*> surfaces, int spanX, int spanY) {
  RandomGenerator random;
  random.Seed(11);
  for (int shape = 0; shape < 400; ++shape) {
    // Coordinates are drawn once per shape, outside the loop over the surfaces, so all of them get
    // the same shape. The margin of 100 on either side makes many shapes cross an edge or miss the
    // visible part.
    const int x1 = random.Random(spanX + 200) - 100, y1 = random.Random(spanY + 200) - 100;
    const int x2 = random.Random(spanX + 200) - 100, y2 = random.Random(spanY + 200) - 100;
    for (FrameSurface* s : surfaces) {
      s->Pen.Color(static_cast<Colour>(shape * 0x10305));
      switch (shape % 7) {
        case 0:
          s->MoveTo(x1, y1);
          s->LineTo(x2, y2);
          break;
        case 1:
          s->Brush.Color(colour::Yellow);
          s->Ellipse(x1, y1, x2, y2);
          break;
        case 2:
          s->Font.Size(12);
          s->Brush.Style(BrushStyle::Clear);
          s->TextOut(x1, y1, "Talvek 42");
          break;
        case 3:
          Line(*s, -5, y1, spanX + 5, y1);  // across the whole width
          break;
        case 4:
          s->FillRect(-10, y1, spanX + 10, y1 + 3, static_cast<Colour>(shape * 0x30201));
          break;
        case 5:
          // Starting at -20, the 600 columns reach to 579 and cover a client 320 or 300 wide from
          // edge to edge; otherwise the picture may cover the rows in part. Whether x2 is even
          // picks the keyed picture.
          s->Draw(x1 % 2 == 0 ? -20 : x1, y1, WidePicture(x2 % 2 == 0));
          break;
        default:
          s->Draw(x1, y1, KeyedSprite());
          break;
      }
    }
  }
}

// The game's surface holds memory for the client only, yet draws exactly what a 2000 x 3000
// surface shows of the same frame.
TEST(GameSurfaceTest, DrawsASmallClientAsTheFullSizeSurfaceShowsIt) {
  constexpr int kClientWidth = 320, kClientHeight = 200;
  // Built without a size, this surface takes its memory from the size given to Begin; the other
  // one has a fixed size from the start.
  FrameSurface application(SharedTypeface());
  FrameSurface full(SharedTypeface(), FrameSurface::kWidth, FrameSurface::kHeight);
  application.Begin(kClientWidth, kClientHeight);
  full.Begin(kClientWidth, kClientHeight);
  EXPECT_EQ(application.HeldPixels(), std::size_t{kClientWidth} * kClientHeight);
  DrawRandomShapes({&application, &full}, kClientWidth, kClientHeight);
  for (int y = 0; y < kClientHeight; ++y) {
    for (int x = 0; x < kClientWidth; ++x) {
      ASSERT_EQ(application.PixelAt(x, y), full.PixelAt(x, y)) << x << ", " << y;
    }
  }
}

// Fills across the whole visible width are only noted and written out when the row is drawn
// on in part or the frame is read. A surface clipped one column short of its width never
// meets such a fill and writes every pixel at once: both show the same frames.
TEST(GameSurfaceTest, FramesReadTheSameAsWhenEveryFillIsWrittenAtOnce) {
  constexpr int kClientWidth = 300, kClientHeight = 180;
  FrameSurface noted(SharedTypeface());
  FrameSurface written(SharedTypeface());
  // The second frame repeats the size and the third halves the height, so anything noted for a row
  // and carried over from the frame before would show as a difference.
  for (const int height : {kClientHeight, kClientHeight, kClientHeight / 2}) {
    noted.Begin(kClientWidth, height);
    written.Begin(kClientWidth + 1, height);
    written.ClipTo(0, 0, kClientWidth, height);
    DrawRandomShapes({&noted, &written}, kClientWidth, height);
    // Pixels() writes out the fills still pending, so it has to come before the raw reads below.
    // Rows are Pitch() pixels apart, which need not be the visible width.
    const Pixel* pixels = noted.Pixels();
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < kClientWidth; ++x) {
        ASSERT_EQ(pixels[y * noted.Pitch() + x], written.PixelAt(x, y)) << x << ", " << y;
        ASSERT_EQ(noted.PixelAt(x, y), written.PixelAt(x, y)) << x << ", " << y;
      }
    }
  }
}

// A client larger than 2000 x 3000 is drawn whole, up to its right and bottom edges.
TEST(GameSurfaceTest, CoversAClientLargerThanTwoThousandByThreeThousand) {
  constexpr int kClientWidth = 3440, kClientHeight = 3100;
  FrameSurface application(SharedTypeface());
  application.Begin(kClientWidth, kClientHeight);
  EXPECT_EQ(application.Width(), kClientWidth);
  EXPECT_EQ(application.Height(), kClientHeight);
  application.Pen.Color(colour::Red);
  Line(application, 0, kClientHeight - 1, kClientWidth, kClientHeight - 1);
  Line(application, kClientWidth - 1, 0, kClientWidth - 1, kClientHeight);
  application.Font.Size(36);
  application.Brush.Style(BrushStyle::Clear);
  application.TextOut(kClientWidth - 200, 10, "12345");
  int inked = 0;
  for (int x = 0; x < kClientWidth; ++x) {
    ASSERT_EQ(application.PixelAt(x, kClientHeight - 1), ToPixel(colour::Red)) << x;
    // The red line in the last column adds 48 to the count, one for each row from 10 to 57. The
    // threshold of 100 therefore still needs at least 53 pixels from the text itself.
    for (int y = 10; y < 58 && x >= kClientWidth - 200; ++y)
      inked += application.PixelAt(x, y) != ToPixel(colour::White);
  }
  for (int y = 0; y < kClientHeight; ++y)
    ASSERT_EQ(application.PixelAt(kClientWidth - 1, y), ToPixel(colour::Red)) << y;
  EXPECT_GT(inked, 100) << "the right-anchored text";
}

// Memory changes only with the client's size: every tick of the same size reuses it.
TEST(GameSurfaceTest, AllocatesOnlyWhenTheClientSizeChanges) {
  FrameSurface application(SharedTypeface());
  EXPECT_EQ(application.HeldPixels(), 0u);
  application.Begin(640, 480);
  const Pixel* first = application.Pixels();
  for (int tick = 0; tick < 3; ++tick) {
    application.Begin(640, 480);
    // The same address after another Begin of the same size means that the memory was kept.
    EXPECT_EQ(application.Pixels(), first);
  }
  application.Begin(1366, 768);
  EXPECT_EQ(application.HeldPixels(), std::size_t{1366} * 768);
  // A smaller client shrinks the memory too: the count must fall to 60000 pixels and not stay at
  // the largest size seen.
  application.Begin(300, 200);
  EXPECT_EQ(application.HeldPixels(), std::size_t{300} * 200);
}

// Drawn in place, a frame lands in the target's rows with the target's pitch, exactly as in
// the surface's own memory, once it is read through Pixels(); the pixels past the visible part
// and the surface's own memory are left alone.
TEST(GameSurfaceTest, DrawsInPlaceIntoATargetWithItsPitch) {
  constexpr int kClientWidth = 90, kClientHeight = 60, kPitch = 128, kRows = 64;
  constexpr Pixel kUntouched = 0x00123456;
  std::vector<Pixel> window(std::size_t{kPitch} * kRows, kUntouched);
  FrameSurface inPlace(SharedTypeface());
  FrameSurface own(SharedTypeface());
  // The target is 100 pixels wide with rows 128 apart, while the client is 90 x 60. That leaves
  // spare columns, pitch padding and four spare rows in which a stray write would show.
  inPlace.Begin(kClientWidth, kClientHeight, PixelTarget{window.data(), kPitch, 100, kRows});
  own.Begin(kClientWidth, kClientHeight);
  EXPECT_TRUE(inPlace.InPlace());
  EXPECT_EQ(inPlace.HeldPixels(), 0u);
  DrawRandomShapes({&inPlace, &own}, kClientWidth, kClientHeight);
  // This call must stay ahead of the comparison, as it brings pending fills into the window; it
  // also shows that the frame is the window's own memory and not a copy.
  ASSERT_EQ(inPlace.Pixels(), window.data());
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kPitch; ++x) {
      const Pixel expected = x < kClientWidth && y < kClientHeight ? own.PixelAt(x, y) : kUntouched;
      ASSERT_EQ(window[static_cast<std::size_t>(y * kPitch + x)], expected) << x << ", " << y;
    }
  }
}

// A target smaller than the client limits the visible part, so nothing is written past it.
TEST(GameSurfaceTest, ATargetSmallerThanTheClientClipsTheFrame) {
  constexpr int kPitch = 40, kRows = 30;
  // The 16 extra pixels follow directly after the last row, so a write that runs past the target's
  // end shows up as a value other than 0.
  std::vector<Pixel> window(std::size_t{kPitch} * kRows + 16, 0);
  FrameSurface application(SharedTypeface());
  application.Begin(1920, 1080, PixelTarget{window.data(), kPitch, kPitch, kRows});
  EXPECT_EQ(application.VisibleWidth(), kPitch);
  EXPECT_EQ(application.VisibleHeight(), kRows);
  DrawRandomShapes({&application}, 1920, 1080);
  for (std::size_t i = std::size_t{kPitch} * kRows; i < window.size(); ++i)
    ASSERT_EQ(window[i], 0u);
}

TEST(FrameSurfaceTest, LineToMovesThePenEvenWhenNothingIsVisible) {
  FrameSurface surface(SharedTypeface(), kSurfaceWidth, kSurfaceHeight);
  // The whole line lies above the surface. An early exit for invisible lines must still move the
  // pen, or the next LineTo would start from the wrong point.
  surface.MoveTo(-50, -50);
  surface.LineTo(INT_MAX, -7);
  EXPECT_EQ((Point{INT_MAX, -7}), surface.PenPos());
}

TEST(FrameSurfaceTest, BeginRestoresTheDefaultDrawingState) {
  FrameSurface surface(SharedTypeface(), kSurfaceWidth, kSurfaceHeight);
  surface.Pen.Color(colour::Red);
  surface.Brush.Color(colour::Navy);
  surface.Font.Size(36);
  surface.Font.Color(colour::Yellow);
  surface.Begin(kSurfaceWidth, kSurfaceHeight);
  EXPECT_EQ(colour::Black, surface.Pen.Color());
  EXPECT_EQ(colour::White, surface.Brush.Color());
  EXPECT_EQ(BrushStyle::Solid, surface.Brush.Style());
  EXPECT_EQ(colour::Black, surface.Font.Color());
  EXPECT_EQ(8, surface.Font.Size());
}

// Dimming halves every channel of each pixel inside the box and the clip, as often as asked,
// and touches nothing else: a box reaching past the visible part and past a clip.
TEST(FrameSurfaceTest, DimHalvesEachChannelInsideTheBoxAndTheClip) {
  for (const unsigned halvings : {1u, 3u}) {
    FrameSurface surface(SharedTypeface(), kSurfaceWidth, kSurfaceHeight);
    surface.Begin(8, kSurfaceHeight);  // the window shows 8 of the 12 columns
    surface.FillRect(0, 0, 8, kSurfaceHeight, colour::Yellow);
    surface.FillRect(0, 0, 4, 2, 0x81ff0f);  // pixel 0x0fff81: odd channels round down
    surface.ClipTo(0, 0, 8, 6);
    // The box is larger than what may change: the visible part ends at column 7 and the clip at
    // row 5, so columns 0 to 7 of rows 1 to 5 are dimmed.
    surface.Dim(-5, 1, 100, 100, static_cast<int>(halvings));
    const Pixel yellow = ToPixel(colour::Yellow);
    for (int y = 0; y < kSurfaceHeight; ++y) {
      for (int x = 0; x < kSurfaceWidth; ++x) {
        const Pixel before = x >= 8 ? ToPixel(colour::White) : (x < 4 && y < 2) ? 0x0fff81 : yellow;
        const bool dimmed = x < 8 && y >= 1 && y < 6;
        // Halving n times and rounding down each time equals one shift by n, so a single shift
        // gives the expected value. Pixel 0x0fff81 becomes 0x077f40 after one halving and 0x011f10
        // after three. Channels are taken apart first, so that no bit slides into its neighbour.
        const Pixel expected =
            dimmed ? RgbPixel((before >> 16) >> halvings, ((before >> 8) & 0xff) >> halvings,
                              (before & 0xff) >> halvings)
                   : before;
        EXPECT_EQ(surface.PixelAt(x, y), expected) << halvings << ": " << x << "," << y;
      }
    }
  }
}

TEST(PictureTest, KeyedRunsCoverExactlyTheNonKeyPixels) {
  const Picture picture = PictureFromArt("frrf rffr ffff", true);
  ASSERT_TRUE(picture.IsKeyed());
  EXPECT_EQ(ToPixel(colour::Fuchsia), picture.KeyPixel());
  const auto runsOf = [&](int row) {
    std::vector<std::pair<int, int>> runs;
    for (auto* run = picture.RunsBegin(row); run != picture.RunsEnd(row); ++run) {
      runs.emplace_back(run->start, run->length);
    }
    return runs;
  };
  // Runs are pairs of start and length: "frrf" has one run of two pixels from column 1, "rffr" has
  // two single pixels, and a row made of the key alone has no run.
  EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 2}}), runsOf(0));
  EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 1}, {3, 1}}), runsOf(1));
  EXPECT_TRUE(runsOf(2).empty());
}

TEST(PictureTest, KeyedPictureReadsBackItsPixels) {
  const char* art = "frrfrbbf rffrrfff ffffffff";
  // The runs skip key pixels when drawing, yet At() must still return fuchsia for them, just as
  // the opaque picture does.
  const Picture keyed = PictureFromArt(art, true);
  const Picture opaque = PictureFromArt(art, false);
  for (int y = 0; y < opaque.Height(); ++y) {
    for (int x = 0; x < opaque.Width(); ++x)
      EXPECT_EQ(keyed.At(x, y), opaque.At(x, y)) << x << "," << y;
  }
}

// A picture held in pieces of columns draws exactly as the same picture held whole, wherever
// it lands; the source is asked for the pieces in view only and told what the frame showed.
class FakePieces final : public PieceSource {
 public:
  FakePieces(const Picture& whole, int pieceWidth) {
    // Cuts the picture into strips and stores each row by row. The last strip may be narrower, and
    // its rows are then packed to its own width: 11 columns in pieces of 4 give strips of 4, 4 and
    // 3.
    for (int left = 0; left < whole.Width(); left += pieceWidth) {
      std::vector<Pixel>& piece = pieces_.emplace_back();
      for (int y = 0; y < whole.Height(); ++y) {
        for (int x = left; x < std::min(left + pieceWidth, whole.Width()); ++x)
          piece.push_back(whole.At(x, y));
      }
    }
  }
  void Acquire(int left, int right) override { acquired.push_back({left, right}); }
  const Pixel* Piece(int index) const override {
    // Throws on an index outside the strips, so a request for a piece that does not exist fails
    // the test. The pointer stays valid as the strips do not change after construction.
    return pieces_.at(static_cast<std::size_t>(index)).data();
  }
  void Shown(int left, int right) override { shown.push_back({left, right}); }

  std::vector<std::pair<int, int>> acquired, shown;

 private:
  std::vector<std::vector<Pixel>> pieces_;
};

TEST(PictureTest, PiecedPictureDrawsAsTheWholePicture) {
  const Picture whole = PictureFromArt("rrffbbnnyyg ryfbnygrfbn yyyrrrbbbgg", false);
  struct Case {
    int x, y;
    std::pair<int, int> acquired;  // picture columns drawn; none when nothing shows
  };
  // Ranges leave out their right end. At x = -5 the first five columns are hidden, giving 5 to 11;
  // at x = 4 the surface has room for eight columns, giving 0 to 8. The last three cases lie
  // wholly outside.
  for (const Case& c :
       {Case{0, 0, {0, 11}}, Case{1, 2, {0, 11}}, Case{-5, 6, {5, 11}}, Case{4, -1, {0, 8}},
        Case{-10, 0, {10, 11}}, Case{-11, 0, {}}, Case{12, 0, {}}, Case{3, 9, {}}}) {
    auto source = std::make_shared<FakePieces>(whole, 4);
    const Picture pieced = Picture::Pieced(whole.Width(), whole.Height(), 4, source);
    FrameSurface expected(SharedTypeface(), kSurfaceWidth, kSurfaceHeight);
    FrameSurface actual(SharedTypeface(), kSurfaceWidth, kSurfaceHeight);
    expected.Begin(kSurfaceWidth, kSurfaceHeight);
    actual.Begin(kSurfaceWidth, kSurfaceHeight);
    expected.Draw(c.x, c.y, whole);
    actual.Draw(c.x, c.y, pieced);
    EXPECT_EQ(Art(expected), Art(actual)) << c.x << "," << c.y;
    // A range that draws something ends above 0, so a zero end can stand for no request at all.
    // Otherwise exactly one request is expected per draw.
    const std::vector<std::pair<int, int>> acquired =
        c.acquired.second ? std::vector{c.acquired} : std::vector<std::pair<int, int>>{};
    EXPECT_EQ(source->acquired, acquired) << c.x << "," << c.y;
    // Told the frame's columns in the picture's terms, even when nothing of it showed.
    EXPECT_EQ(source->shown, (std::vector<std::pair<int, int>>{{-c.x, kSurfaceWidth - c.x}}));
  }
}

TEST(PictureTest, KeyIgnoresTheUnusedTopByte) {
  const Pixel key = ToPixel(colour::Fuchsia);
  // The key is read from the first pixel, whose top byte is set, while the second has it clear.
  // Both must count as the key, which leaves the row without runs.
  const Picture picture = Picture::Keyed(2, 1, {0xff000000u | key, key});
  EXPECT_EQ(picture.RunsBegin(0), picture.RunsEnd(0));
}

TEST(PictureTest, RejectsAPixelCountThatDoesNotMatchTheSize) {
  EXPECT_THROW(Picture::Opaque(2, 2, std::vector<Pixel>(3)), std::invalid_argument);
  // A negative size must be refused as well, here with an empty pixel list, before it is used to
  // work out a count.
  EXPECT_THROW(Picture::Keyed(-1, 2, {}), std::invalid_argument);
}

}  // namespace
}  // namespace talvek::render
