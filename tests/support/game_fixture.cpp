#include "tests/support/game_fixture.h"

#include <algorithm>

#include "render/colour.h"
#include "tests/render/test_support.h"

namespace talvek::testing {

bool IsWhite(const render::FrameSurface& s, int x, int y) {
  return (s.PixelAt(x, y) & 0xffffff) == render::ToPixel(render::colour::White);
}

Points FromTopLeft(Points points) {
  if (points.empty()) return points;
  int left = points.front().first, top = points.front().second;
  for (const auto& [x, y] : points) left = std::min(left, x), top = std::min(top, y);
  for (auto& [x, y] : points) x -= left, y -= top;
  return points;
}

Points WhiteOfText(render::Typeface& typeface, std::string_view text, int size) {
  constexpr int kWidth = 800, kHeight = 100;
  render::FrameSurface s(typeface, kWidth, kHeight);
  s.Begin(kWidth, kHeight);
  s.FillRect(0, 0, kWidth, kHeight, render::colour::Black);
  s.Brush.Style(render::BrushStyle::Clear);
  s.Font.Size(size);
  s.Font.Color(render::colour::White);
  s.TextOut(10, 10, text);
  Points white;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (IsWhite(s, x, y)) white.emplace_back(x, y);
  return FromTopLeft(white);
}

render::Typeface& GameTest::SharedTypeface() {
  return render::testing::SharedTypeface();
}

assets::PictureStore& GameTest::SharedPictures() {
  static assets::PictureStore pictures;
  return pictures;
}

GameTest::GameTest() {
  application_ = std::make_unique<app::Application>(host_, SharedTypeface(), SharedPictures());
  app::Application& g = *application_;
  host_.Attach({&g.Form1, &g.Form2, &g.Form3, &g.Form4, &g.Form5, &g.Form6});
  g.Form1.Show();
}

}  // namespace talvek::testing
