#include "assets/jpeg_pieces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/decode.h"
#include "assets/embedded.h"
#include "assets/geometry.h"
#include "render/frame_surface.h"
#include "tests/assets/support.h"
#include "tests/render/test_support.h"

namespace talvek::assets {
namespace {

constexpr int kPiece = JpegPieces::kPieceWidth;
constexpr render::Pixel kWhite = 0xffffff;
constexpr int kBackdropTop = backdrop::kTop;  // the client row of the backdrop's top row

std::span<const std::byte> BackdropFile() {
  return *EmbeddedFile("Form4.Image2");
}

// The backdrop decoded whole, the way every other JPEG is: what the pieces must add up to.
const render::Picture& Whole() {
  static const render::Picture whole = DecodeJpeg(BackdropFile());
  return whole;
}

// A backdrop of its own for each test, so that what one test left in memory never helps the
// next.
struct Pieced {
  explicit Pieced(bool held = true) : pieces(std::make_shared<JpegPieces>(BackdropFile(), held)) {}
  std::shared_ptr<JpegPieces> pieces;
  render::Picture picture =
      render::Picture::Pieced(pieces->Width(), pieces->Height(), kPiece, pieces);
};

// Pixels of a frame that differ from the whole picture drawn at (x, kBackdropTop) on white.
int Mismatches(const render::FrameSurface& surface, int x) {
  const render::Picture& whole = Whole();
  int mismatches = 0;
  for (int y = 0; y < surface.VisibleHeight(); ++y) {
    for (int sx = 0; sx < surface.VisibleWidth(); ++sx) {
      const int px = sx - x, py = y - kBackdropTop;
      const bool inside = px >= 0 && py >= 0 && px < whole.Width() && py < whole.Height();
      mismatches += surface.PixelAt(sx, y) != (inside ? whole.At(px, py) : kWhite);
    }
  }
  return mismatches;
}

struct View {
  const char* name;
  int width, height;  // the frame's
  int x;              // where the backdrop's left edge lands
};

void PrintTo(const View& v, std::ostream* os) {
  *os << v.name;
}

// Any view, wherever it lies along the strip, shows exactly the whole picture's pixels,
// whether its pieces were decoded ahead or are decoded by the draw itself.
class PiecedViewTest : public ::testing::TestWithParam<View> {};

TEST_P(PiecedViewTest, ShowsExactlyTheWholePicture) {
  const View& v = GetParam();
  Pieced backdrop;
  render::FrameSurface surface(render::testing::SharedTypeface(), v.width, v.height);
  surface.Begin(v.width, v.height);
  surface.Draw(v.x, kBackdropTop, backdrop.picture);
  EXPECT_EQ(Mismatches(surface, v.x), 0);
  // Drawn again once the background thread has caught up with the view: the same frame.
  backdrop.pieces->WaitUntilIdle();
  surface.Begin(v.width, v.height);
  surface.Draw(v.x, kBackdropTop, backdrop.picture);
  EXPECT_EQ(Mismatches(surface, v.x), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Backdrop, PiecedViewTest,
    ::testing::Values(View{"FirstTick", 1920, 1080, -1},
                      View{"AcrossOneBoundary", 800, 600, -(20 * kPiece - 400)},
                      View{"AcrossManyPieces", 3840, 1700, -4001},
                      View{"ExactlyOnePiece", kPiece, 300, -(7 * kPiece)},
                      View{"RightEndInside", 800, 400, -(10000 - 790)},
                      View{"LastColumnOnly", 800, 400, -9999},
                      View{"PastTheRightEnd", 800, 400, -10000},
                      View{"RightOfTheWindowEdge", 800, 400, 300},
                      View{"WiderThanThePicture", 10100, 160, 40}),
    [](const ::testing::TestParamInfo<View>& info) { return std::string(info.param.name); });

// The battle's scroll, one column a tick, across the edge between two pieces: after a jump,
// which the draw decodes itself, the background thread has the next piece ready before the
// view reaches it, so the draws find every piece in memory, and every frame is exactly the
// whole picture's.
TEST(JpegPieces, ScrollAcrossAPieceEdgeFindsTheNextPieceReady) {
  Pieced backdrop;
  constexpr int kWidth = 1920;
  constexpr int kEdge = 30 * kPiece;  // a column where one piece ends and the next begins
  constexpr int kFirst = kEdge - kWidth - 2;
  render::FrameSurface surface(render::testing::SharedTypeface(), kWidth, 1080);
  surface.Begin(kWidth, 1080);
  surface.Draw(-kFirst, kBackdropTop, backdrop.picture);  // the view jumps here
  for (int backdropX = kFirst + 1; backdropX <= kFirst + 5; ++backdropX) {
    backdrop.pieces->WaitUntilIdle();
    for (int column : {backdropX, backdropX + kWidth - 1}) {
      EXPECT_TRUE(backdrop.pieces->Resident(column / kPiece)) << backdropX << ": " << column;
    }
    surface.Begin(kWidth, 1080);
    surface.Draw(-backdropX, kBackdropTop, backdrop.picture);
    ASSERT_EQ(Mismatches(surface, -backdropX), 0) << backdropX;
  }
}

// Memory: once the view has moved on, only the pieces at the left end (for the next battle's
// first frame) and those at and just ahead of the view are held.
TEST(JpegPieces, HoldsOnlyTheLeftEndAndTheViewWithItsNextPiece) {
  Pieced backdrop;
  JpegPieces& pieces = *backdrop.pieces;
  const int count = (pieces.Width() + kPiece - 1) / kPiece;
  struct Case {
    int left, right;  // the view shown
  };
  for (const Case view : {Case{5000, 6920}, Case{5001, 6921}, Case{8080, 10000}, Case{9000, 10920},
                          Case{12000, 13920}, Case{1, 1921}}) {
    pieces.Shown(view.left, view.right);
    pieces.WaitUntilIdle();
    for (int i = 0; i < count; ++i) {
      const int left = i * kPiece, right = left + kPiece;
      const bool atStart = left < JpegPieces::kFirstViewWidth + kPiece;
      const bool inView = right > view.left && left < view.right;
      const bool next = left >= view.right && left < view.right + kPiece;
      const bool wanted = atStart || inView || (next && left < pieces.Width());
      EXPECT_EQ(pieces.Resident(i), wanted) << "piece " << i << ", view " << view.left;
    }
  }
}

// Let go of, the strip holds no piece, and a draw still shows it exactly; held again, its left
// end and the pieces around the last view are made ready without a draw.
TEST(JpegPieces, LetGoOfItHoldsNoPieceUntilHeldAgain) {
  Pieced backdrop(false);
  JpegPieces& pieces = *backdrop.pieces;
  const int count = (pieces.Width() + kPiece - 1) / kPiece;
  const auto resident = [&] {
    pieces.WaitUntilIdle();
    std::vector<int> held;
    for (int i = 0; i < count; ++i)
      if (pieces.Resident(i)) held.push_back(i);
    return held;
  };
  const std::vector<int> none;
  const std::vector<int> leftEnd{0, 1, 2, 3, 4, 5, 6, 7, 8};  // 1920 columns and one piece more
  const std::vector<int> leftEndAndView{0,  1,  2,  3,  4,  5,  6,  7,  8, 19,
                                        20, 21, 22, 23, 24, 25, 26, 27, 28};
  EXPECT_EQ(resident(), none) << "made let go of";
  pieces.Hold(true);
  EXPECT_EQ(resident(), leftEnd);
  pieces.Shown(5000, 6920);
  pieces.Hold(false);
  EXPECT_EQ(resident(), none);

  render::FrameSurface surface(render::testing::SharedTypeface(), 1920, 1200);
  surface.Begin(1920, 1200);
  surface.Draw(-5000, kBackdropTop, backdrop.picture);
  EXPECT_EQ(Mismatches(surface, -5000), 0);
  EXPECT_EQ(resident(), none) << "a draw while let go of keeps nothing";
  pieces.Hold(true);
  EXPECT_EQ(resident(), leftEndAndView);
}

// A wider window announced before its first frame: the left end of the strip is ready for
// a view that wide, without a draw.
TEST(JpegPieces, AnnouncedWidthReadiesTheLeftEnd) {
  Pieced backdrop;
  backdrop.pieces->ExpectViewWidth(3840);
  backdrop.pieces->WaitUntilIdle();
  for (int column = 0; column < 3840 + kPiece; column += kPiece) {
    EXPECT_TRUE(backdrop.pieces->Resident(column / kPiece)) << column;
  }
  EXPECT_FALSE(backdrop.pieces->Resident((3840 + 2 * kPiece) / kPiece));
}

// Damaged data past the header: the background thread's failure is not lost, the draw that
// needs the pieces decodes them itself and reports libjpeg's error.
TEST(JpegPieces, DamagedDataIsReportedByTheDraw) {
  const auto file = BackdropFile();
  const std::vector<std::byte> truncated(file.begin(), file.begin() + file.size() / 2);
  auto pieces = std::make_shared<JpegPieces>(truncated);
  const render::Picture picture =
      render::Picture::Pieced(backdrop::kWidth, backdrop::kHeight, kPiece, pieces);
  pieces->WaitUntilIdle();
  render::FrameSurface surface(render::testing::SharedTypeface(), 400, 300);
  surface.Begin(400, 300);
  EXPECT_THROW(surface.Draw(-1, kBackdropTop, picture), std::runtime_error);
  EXPECT_THROW(picture.At(5000, 10), std::runtime_error);
  EXPECT_THROW(JpegPieces(std::vector<std::byte>(64, std::byte{7})), std::runtime_error);
}

// The store holds the battle backdrop in pieces; it reads as the whole picture at any column.
TEST(JpegPieces, StoreBackdropIsPiecedAndReadsAsTheWholePicture) {
  const render::Picture& backdrop = testing::Store().Get("Form4.Image2");
  ASSERT_TRUE(backdrop.IsPieced());
  for (const int x : {0, kPiece - 1, kPiece, 5555, 9999}) {
    for (const int y : {0, 777, 1499}) EXPECT_EQ(backdrop.At(x, y), Whole().At(x, y)) << x;
  }
  for (const char* name : {"Form3.Image1", "Form5.Image3"}) {
    EXPECT_FALSE(testing::Store().Get(name).IsPieced()) << name;
  }
}

}  // namespace
}  // namespace talvek::assets
