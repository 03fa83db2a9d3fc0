/*
 * Builds a new game per test around a typeface and picture store created on first use.
 */
#include "tests/support/game_fixture.h"

namespace talvek::testing {

render::Typeface& GameTest::SharedTypeface() {
  static render::Typeface typeface(render::kGameFontFamilies);
  return typeface;
}

assets::PictureStore& GameTest::SharedPictures() {
  static assets::PictureStore pictures;
  return pictures;
}

GameTest::GameTest() {
  game_ = std::make_unique<app::Game>(host_, SharedTypeface(), SharedPictures());
  app::Game& g = *game_;
  // Must precede Show: the first screen shown sizes only forms already attached.
  host_.Attach({&g.Form1, &g.Form2, &g.Form3, &g.Form4, &g.Form5, &g.Form6});
  g.Form1.Show();
}

}  // namespace talvek::testing
