/*
 * Checks the display rules as plain functions of numbers and strings, so no window or environment
 * variable has to be set up. Each test walks a list of cases, inputs first and expected result
 * last, and identifies a failing case in its message. The rules cover the scale taken from the
 * desktop's settings or the screen's size, where the title and play windows go, and whether a
 * renderer's name means drawing on the CPU. Positions and sizes are whole pixels, with fractions
 * dropped.
 */
#include "sdl/display_rules.h"

#include <gtest/gtest.h>

namespace talvek::sdl {
namespace {

TEST(PresentationScaleTest, DesktopFactorElseTheLargestThatKeeps1920By1080) {
  struct Case {
    // A desktopFactor of 0 means none was announced. The scale is then the smaller of width / 1920
    // and height / 1080 in whole numbers, but at least 1: 7680 x 2160 gives 4 and 2, hence 2. Any
    // other factor here is taken as it is, even 2 on a 1920 x 1080 screen.
    int width, height, desktopFactor, scale;
  };
  for (const Case& c : {
           Case{1366, 768, 0, 1},  // smaller than 1920 x 1080: never below 1
           Case{1920, 1080, 0, 1},
           Case{2560, 1080, 0, 1},
           Case{2560, 1440, 0, 1},
           Case{3440, 1440, 0, 1},
           Case{3839, 2160, 0, 1},  // one column short of twice 1920
           Case{3840, 2159, 0, 1},  // one row short of twice 1080
           Case{3840, 2160, 0, 2},
           Case{5120, 2880, 0, 2},
           Case{5760, 3240, 0, 3},
           Case{7680, 4320, 0, 4},
           Case{7680, 2160, 0, 2},  // the narrower fit decides
           Case{0, 0, 0, 1},
           Case{1920, 1080, 2, 2},  // the desktop's factor wins, either way
           Case{2560, 1440, 2, 2},
           Case{3840, 2160, 1, 1},
           Case{3840, 2160, 3, 3},
       }) {
    EXPECT_EQ(PresentationScale(c.width, c.height, c.desktopFactor), c.scale)
        << c.width << " x " << c.height << ", desktop factor " << c.desktopFactor;
  }
}

TEST(DesktopScaleFactorTest, GdkScaleThenXftDpi) {
  struct Case {
    const char* gdkScale;
    // A factor of 0 says that the desktop announces nothing, which leaves PresentationScale to go
    // by the screen's size. It is not the same as 1, which holds the scale at 1 on a large screen
    // too.
    int xftDpi, factor;
  };
  for (const Case& c : {
           // GDK_SCALE counts only if its whole text is a number in range, so "2x", "1.5" and "99"
           // are passed over. The dpi is then measured against 96: 288 / 96 is 3, and 144 / 96 is
           // 1.5, which drops to 1 and is reported as 0. A value just under a multiple still
           // reaches it, as 190 / 96 = 1.98 gives 2.
           Case{nullptr, 0, 0},
           Case{"2", 0, 2},
           Case{"1", 0, 1},
           Case{"3", 192, 3},  // GDK_SCALE before the dpi
           Case{"1", 192, 1},
           Case{"0", 0, 0},  // not a factor: ignored
           Case{"-2", 0, 0},
           Case{"2x", 0, 0},
           Case{"", 0, 0},
           Case{"1.5", 0, 0},
           Case{"99", 0, 0},
           Case{"abc", 192, 2},    // a spoilt GDK_SCALE leaves the dpi to decide
           Case{nullptr, 96, 0},   // 96 is what many desktops write for any display
           Case{nullptr, 120, 0},  // fractional scales round down to 1: no announcement
           Case{nullptr, 144, 0},
           Case{nullptr, 190, 2},
           Case{nullptr, 192, 2},
           Case{nullptr, 288, 3},
           Case{nullptr, -5, 0},
       }) {
    EXPECT_EQ(DesktopScaleFactor(c.gdkScale, c.xftDpi), c.factor)
        << "GDK_SCALE " << (c.gdkScale ? c.gdkScale : "unset") << ", Xft.dpi " << c.xftDpi;
  }
}

// Where the 404 x 536 title window (808 x 1072 at scale 2) goes: Start and Exit lie in its
// rows 504 to 529, so on a screen too low for the window its bottom edge stays on screen.
TEST(PlaceTitleWindowTest, CentredWhereItFitsElseOnTheScreenFromTheLeftAndBottom) {
  // The axes are settled separately. Across, a window that is too wide starts at the usable left
  // edge; down, one that is too tall ends at the usable bottom, so y can be negative: 480 - 536 =
  // -56. Row 504 of the window then shows at screen row 448 and row 529 at 473, both visible.
  struct Case {
    Rect usable;
    int width, height;
    render::Point at;
  };
  for (const Case& c : {
           Case{{0, 0, 1920, 1080}, 404, 536, {758, 272}},
           Case{{0, 28, 1920, 1052}, 404, 536, {758, 286}},     // below a panel
           Case{{1920, 0, 2560, 1440}, 404, 536, {2998, 452}},  // a second screen
           Case{{0, 0, 3840, 2160}, 808, 1072, {1516, 544}},
           Case{{0, 0, 404, 536}, 404, 536, {0, 0}},
           Case{{0, 0, 1024, 600}, 404, 536, {310, 32}},
           Case{{0, 0, 640, 480}, 404, 536, {118, -56}},
           Case{{0, 24, 640, 456}, 404, 536, {118, -56}},
           Case{{0, 0, 320, 240}, 404, 536, {0, -296}},
           Case{{100, 50, 300, 800}, 404, 536, {100, 182}},
       }) {
    const render::Point at = PlaceTitleWindow(c.usable, c.width, c.height);
    EXPECT_EQ(at, c.at) << "usable " << c.usable.x << "," << c.usable.y << " " << c.usable.w
                        << " x " << c.usable.h << ": at " << at.x << "," << at.y;
  }
}

TEST(WindowedPlayAreaTest, TheWholePictureWhereItFitsWithItsFrameElseTheLargest16By9) {
  struct Case {
    const char* name;
    Rect display, usable;
    int scale;
    // Given as left, top, right, bottom. The expected window is the area inside the frame, so its
    // y already includes the title bar's height.
    Frame frame;
    Rect window;
  };
  constexpr Frame kNone{};
  constexpr Frame kTitleBar{1, 21, 1, 5};  // as openbox frames a resizable window
  // The wanted size is 1366 x 768 times the scale, or two thirds of the display where that is
  // larger: 2400 x 1500 gives 1600 x 1000, but 1920 gives only 1280. Where this exceeds nine
  // tenths of the usable area or the room inside the frame, the largest 16 by 9 area within both
  // is used. Below the panel, nine tenths of 740 is 666, and 666 * 16 / 9 = 1184. Under the
  // 100-row frame 760 rows remain, fewer than nine tenths of 860, which gives 1351 x 759.
  for (const Case& c : {
           Case{"two thirds of 1920 x 1080 would cut the picture",
                {0, 0, 1920, 1080},
                {0, 0, 1920, 1080},
                1,
                kNone,
                {277, 156, 1366, 768}},
           Case{"centred on what a panel leaves free",
                {0, 0, 1920, 1080},
                {0, 30, 1920, 1050},
                1,
                kNone,
                {277, 171, 1366, 768}},
           Case{"centred with its frame",
                {0, 0, 1920, 1080},
                {0, 0, 1920, 1080},
                1,
                {4, 30, 4, 4},
                {277, 169, 1366, 768}},
           Case{"two thirds where they are larger",
                {0, 0, 2400, 1500},
                {0, 0, 2400, 1500},
                1,
                kNone,
                {400, 250, 1600, 1000}},
           Case{"1366 x 768 without a window manager: nine tenths, so that a window shows",
                {0, 0, 1366, 768},
                {0, 0, 1366, 768},
                1,
                kNone,
                {69, 39, 1228, 690}},
           Case{"1366 x 768 with a title bar: the frame on the screen too",
                {0, 0, 1366, 768},
                {0, 0, 1366, 768},
                1,
                kTitleBar,
                {69, 47, 1228, 690}},
           Case{"1366 x 768 below a panel",
                {0, 0, 1366, 768},
                {0, 0, 1366, 740},
                1,
                kNone,
                {91, 37, 1184, 666}},
           Case{"a frame that leaves too little height for the picture",
                {0, 0, 1600, 860},
                {0, 0, 1600, 860},
                1,
                {0, 100, 0, 0},
                {124, 100, 1351, 759}},
           Case{"at twice the scale on a second display",
                {1920, 0, 3840, 2160},
                {1920, 0, 3840, 2160},
                2,
                kTitleBar,
                {2474, 320, 2732, 1536}},
       }) {
    // Window and frame are centred together and the frame's left and top are then added. For the
    // 1366 x 768 screen with kTitleBar: 690 + 21 + 5 = 716, (768 - 716) / 2 = 26, and 26 + 21 =
    // 47.
    const Rect w = WindowedPlayArea(c.display, c.usable, c.scale, c.frame);
    EXPECT_EQ(w.x, c.window.x) << c.name;
    EXPECT_EQ(w.y, c.window.y) << c.name;
    EXPECT_EQ(w.w, c.window.w) << c.name;
    EXPECT_EQ(w.h, c.window.h) << c.name;
    // The frame lies on the usable area.
    EXPECT_GE(w.x - c.frame.left, c.usable.x) << c.name;
    EXPECT_GE(w.y - c.frame.top, c.usable.y) << c.name;
    // Position plus size is the first pixel past the edge, so equality means the frame just
    // touches the border of the usable area.
    EXPECT_LE(w.x + w.w + c.frame.right, c.usable.x + c.usable.w) << c.name;
    EXPECT_LE(w.y + w.h + c.frame.bottom, c.usable.y + c.usable.h) << c.name;
  }
}

// Mesa's rasterisers on the CPU, as their drivers name themselves, against GPU drivers.
TEST(SoftwareRasteriserTest, MesaCpuRasterisersAndNotGpus) {
  struct Case {
    const char* renderer;
    bool software;
  };
  // The name may stand anywhere in the string and in either case. "LLVM" alone must not count,
  // since the Radeon driver's string contains it as well, and an empty name is not taken for
  // software.
  for (const Case& c : {
           Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
           Case{"softpipe", true},
           Case{"Mesa DRI swrast", true},
           Case{"LLVMPIPE", true},
           Case{"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
           Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
           Case{"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
           Case{"virgl (Mesa)", false},
           Case{"", false},
       }) {
    EXPECT_EQ(SoftwareRasteriser(c.renderer), c.software) << c.renderer;
  }
}

}  // namespace
}  // namespace talvek::sdl
