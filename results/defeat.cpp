#include "results/defeat.h"

#include "battle/state.h"
#include "game/context.h"
#include "results/level_complete.h"

namespace talvek::results {

namespace {

void LargeShip(game::Context& game) {
  game.FrameSurface.Draw(250, 250, game.pictures.Get("Form3.Image2"));
}

// The headline and the score are larger than on the level-complete screen; the captions of
// the badge column still come at 12.
void HeadlineStyle(render::FrameSurface& surface) {
  surface.Font.Color(render::colour::White);
  surface.Font.Size(18);
  surface.Brush.Style(render::BrushStyle::Clear);
}

void Headline(game::Context& game) {
  game.FrameSurface.TextOut(10, 10, "Fatal Damage!");
}

}  // namespace

void DrawDefeat(game::Context& game, const platform::Form& form) {
  DrawResultBackdrop(game);
  LargeShip(game);
  HeadlineStyle(game.FrameSurface);
  Headline(game);
  DrawScore(game);
  DrawBadgeColumn(game, form);
}

}  // namespace talvek::results
