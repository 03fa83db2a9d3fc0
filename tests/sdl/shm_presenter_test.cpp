#include "sdl/shm_presenter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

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

// Frames alternate between the two images: the one handed over last is never handed out to be
// drawn into, a frame not handed over leaves its image to the next, and what reaches the
// window is the frame handed over, also when it is shown again.
TEST_F(ShmPresenterTest, TheNextFrameIsNeverDrawnIntoTheImageLastShown) {
  presenter_->Prepare(kWidth, kHeight);
  EXPECT_EQ(Shown(5, 5), 0u) << "the window starts black";

  const auto first = presenter_->Acquire(kWidth, kHeight);
  ASSERT_TRUE(first);
  EXPECT_EQ(presenter_->Acquire(kWidth, kHeight)->pixels, first->pixels)
      << "a frame not handed over leaves its image to the next";
  Fill(*first, 0xff0000);
  ASSERT_TRUE(presenter_->Show(first->pixels));
  EXPECT_EQ(Shown(5, 5), 0xff0000u);

  const auto second = presenter_->Acquire(kWidth, kHeight);
  ASSERT_TRUE(second);
  EXPECT_NE(second->pixels, first->pixels);
  Fill(*second, 0x00ff00);
  EXPECT_EQ(Shown(5, 5), 0xff0000u) << "a frame being drawn is not on the screen";
  ASSERT_TRUE(presenter_->Show(second->pixels));
  EXPECT_EQ(Shown(5, 5), 0x00ff00u);

  EXPECT_EQ(presenter_->Acquire(kWidth, kHeight)->pixels, first->pixels);
  // The last frame shown again, drawn on in place as a paused picture is.
  second->pixels[5 * second->pitch + 5] = 0x0000ff;
  ASSERT_TRUE(presenter_->Show(second->pixels));
  EXPECT_EQ(Shown(5, 5), 0x0000ffu);
  EXPECT_FALSE(presenter_->Show(second->pixels + 1)) << "not the start of an image";
  EXPECT_FALSE(presenter_->Owns(second->pixels + 1));
}

// A new size makes the image being drawn anew; the one shown last keeps its memory and its
// picture, so a frame surface that still holds it reads what it drew.
TEST_F(ShmPresenterTest, ANewSizeLeavesTheImageShownLastAsItWas) {
  presenter_->Prepare(kWidth, kHeight);
  const auto shown = presenter_->Acquire(kWidth, kHeight);
  ASSERT_TRUE(shown);
  Fill(*shown, 0x123456);
  ASSERT_TRUE(presenter_->Show(shown->pixels));
  const auto larger = presenter_->Acquire(kWidth + 16, kHeight + 8);
  ASSERT_TRUE(larger);
  EXPECT_EQ(larger->width, kWidth + 16);
  EXPECT_GE(larger->pitch, kWidth + 16);
  EXPECT_TRUE(presenter_->Owns(shown->pixels));
  EXPECT_EQ(shown->pixels[3 * shown->pitch + 7], 0x123456u);
  ASSERT_TRUE(presenter_->ShowBlack(kWidth, kHeight));
  EXPECT_EQ(Shown(7, 3), 0u);
}

}  // namespace
}  // namespace talvek::sdl
