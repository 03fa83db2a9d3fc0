#include "sdl/shm_presenter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

#include "bench/private_display.h"
#include "tests/sdl/x_readback.h"

namespace talvek::sdl {
namespace {

// A shown 64 x 48 window of SDL's on a private X display, and a way to read back what the X
// server holds in it.
class ShmPresenterTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 64, kHeight = 48;

  void SetUp() override {
    if (!display_.Ok()) GTEST_SKIP() << display_.Error();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("shm", 0, 0, kWidth, kHeight, SDL_WINDOW_BORDERLESS);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    SDL_ShowWindow(window_);
    presenter_ = ShmPresenter::Open(window_);
    ASSERT_NE(presenter_, nullptr);
  }

  void TearDown() override {
    presenter_.reset();
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // The server's copy of the window's pixel, once every frame handed over has been taken.
  render::Pixel Shown(int x, int y) {
    presenter_->AwaitIdle();
    return testing::WindowPixel(window_, x, y);
  }

  static void Fill(const render::PixelTarget& target, render::Pixel pixel) {
    for (int y = 0; y < target.height; ++y)
      for (int x = 0; x < target.width; ++x) target.pixels[y * target.pitch + x] = pixel;
  }

  bench::PrivateDisplay display_{320, 240};
  SDL_Window* window_ = nullptr;
  std::unique_ptr<ShmPresenter> presenter_;
};

// While the server keeps up, every frame is drawn into the one image: a frame not handed over
// leaves it to the next, and so does a frame the server has read; what reaches the window is
// the frame handed over, also when it is shown again.
TEST_F(ShmPresenterTest, OneImageServesWhileTheServerKeepsUp) {
  EXPECT_EQ(presenter_->Images(), 0) << "no image before the window is shown";
  presenter_->Prepare(kWidth, kHeight);
  EXPECT_EQ(presenter_->Images(), 1);
  EXPECT_EQ(Shown(5, 5), 0u) << "the window starts black";

  const auto first = presenter_->Acquire(kWidth, kHeight);
  ASSERT_TRUE(first);
  EXPECT_EQ(presenter_->Acquire(kWidth, kHeight)->pixels, first->pixels)
      << "a frame not handed over leaves its image to the next";
  for (const render::Pixel colour : {0xff0000u, 0x00ff00u}) {
    const auto frame = presenter_->Acquire(kWidth, kHeight);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->pixels, first->pixels);
    Fill(*frame, colour);
    ASSERT_TRUE(presenter_->Show(frame->pixels));
    EXPECT_EQ(Shown(5, 5), colour);
  }
  EXPECT_EQ(presenter_->Images(), 1);

  // The last frame shown again, drawn on in place as a paused picture is.
  first->pixels[5 * first->pitch + 5] = 0x0000ff;
  ASSERT_TRUE(presenter_->Show(first->pixels));
  EXPECT_EQ(Shown(5, 5), 0x0000ffu);
  EXPECT_FALSE(presenter_->Show(first->pixels + 1)) << "not the start of an image";
  EXPECT_FALSE(presenter_->Owns(first->pixels + 1));

  presenter_->Release();
  EXPECT_EQ(presenter_->Images(), 0);
  EXPECT_EQ(Shown(5, 5), 0x0000ffu) << "the window keeps what it shows";
}

// A frame that finds the server still reading the image shown last is drawn into a second
// image, which goes again once frames have gone without it for a while.
TEST_F(ShmPresenterTest, ASecondImageOnlyWhileTheServerStillReadsTheFirst) {
  presenter_->Prepare(kWidth, kHeight);
  const auto first = presenter_->Acquire(kWidth, kHeight);
  ASSERT_TRUE(first);
  Fill(*first, 0xff0000);
  std::optional<render::PixelTarget> second;
  {
    // Long enough to be sure the next frame comes while the server has not read the first.
    const testing::ServerHold busy(std::chrono::milliseconds(300));
    ASSERT_TRUE(presenter_->Show(first->pixels));
    second = presenter_->Acquire(kWidth, kHeight);
  }
  ASSERT_TRUE(second);
  EXPECT_NE(second->pixels, first->pixels);
  EXPECT_EQ(presenter_->Images(), 2);
  Fill(*second, 0x00ff00);
  EXPECT_EQ(Shown(5, 5), 0xff0000u) << "a frame being drawn is not on the screen";
  ASSERT_TRUE(presenter_->Show(second->pixels));
  EXPECT_EQ(Shown(5, 5), 0x00ff00u);

  for (int frame = 0; frame < 200 && presenter_->Images() > 1; ++frame) {
    const auto next = presenter_->Acquire(kWidth, kHeight);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->pixels, second->pixels) << "the image shown last, once the server has read it";
    ASSERT_TRUE(presenter_->Show(next->pixels));
    presenter_->AwaitIdle();
  }
  EXPECT_EQ(presenter_->Images(), 1);
  EXPECT_FALSE(presenter_->Owns(first->pixels));
}

// A new size makes a frame its own image; the one shown last keeps its memory and its picture,
// so a frame surface that still holds it reads what it drew, until another has been shown.
TEST_F(ShmPresenterTest, ANewSizeLeavesTheImageShownLastAsItWas) {
  presenter_->Prepare(kWidth, kHeight);
  const auto shown = presenter_->Acquire(kWidth, kHeight);
  ASSERT_TRUE(shown);
  Fill(*shown, 0x123456);
  ASSERT_TRUE(presenter_->Show(shown->pixels));
  presenter_->AwaitIdle();
  const auto larger = presenter_->Acquire(kWidth + 16, kHeight + 8);
  ASSERT_TRUE(larger);
  EXPECT_NE(larger->pixels, shown->pixels);
  EXPECT_EQ(larger->width, kWidth + 16);
  EXPECT_GE(larger->pitch, kWidth + 16);
  EXPECT_TRUE(presenter_->Owns(shown->pixels));
  EXPECT_EQ(shown->pixels[3 * shown->pitch + 7], 0x123456u);
  presenter_->ShowBlack(kWidth, kHeight);
  EXPECT_EQ(Shown(7, 3), 0u);

  ASSERT_TRUE(presenter_->Show(larger->pixels));
  presenter_->AwaitIdle();
  EXPECT_EQ(presenter_->Acquire(kWidth + 16, kHeight + 8)->pixels, larger->pixels);
  EXPECT_FALSE(presenter_->Owns(shown->pixels)) << "the old size goes once another is shown";
  EXPECT_EQ(presenter_->Images(), 1);
}

// A frame for a scale of 2 stays at its own size; the server shows each of its pixels as a 2 x 2
// block of the window's, its rows and columns in order.
TEST_F(ShmPresenterTest, TheServerEnlargesAFrameByItsScale) {
  ASSERT_TRUE(presenter_->Scales());
  constexpr int kScale = 2;
  presenter_->Prepare(kWidth / kScale, kHeight / kScale);
  const auto frame = presenter_->Acquire(kWidth / kScale, kHeight / kScale);
  ASSERT_TRUE(frame);
  for (int y = 0; y < frame->height; ++y)
    for (int x = 0; x < frame->width; ++x)
      frame->pixels[y * frame->pitch + x] = static_cast<render::Pixel>(x << 16 | y << 8 | 0x80);
  ASSERT_TRUE(presenter_->Show(frame->pixels, kScale));
  struct Case {
    int windowX, windowY, frameX, frameY;
  };
  for (const Case& c : {Case{0, 0, 0, 0}, Case{1, 1, 0, 0}, Case{2, 1, 1, 0}, Case{5, 7, 2, 3},
                        Case{kWidth - 1, kHeight - 1, kWidth / kScale - 1, kHeight / kScale - 1}})
    EXPECT_EQ(Shown(c.windowX, c.windowY),
              static_cast<render::Pixel>(c.frameX << 16 | c.frameY << 8 | 0x80))
        << "window pixel (" << c.windowX << ", " << c.windowY << ")";
  EXPECT_EQ(presenter_->Images(), 1);
}

}  // namespace
}  // namespace talvek::sdl
