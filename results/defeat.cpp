#include "results/defeat.h"

#include "battle/state.h"
#include "game/context.h"
#include "results/level_complete.h"

namespace talvek::results {

namespace {

void LargeShip(game::Context& context) {
  context.FrameSurface.Draw(250, 250, context.pictures.Get("Form3.Image2"));
}

// The headline and the score are larger than on the level-complete screen; the captions of
// the badge column still come at 12.
void HeadlineStyle(render::FrameSurface& surface) {
  surface.Font.Color(render::colour::White);
  surface.Font.Size(18);
  surface.Brush.Style(render::BrushStyle::Clear);
}

void Headline(game::Context& context) {
  context.FrameSurface.TextOut(10, 10, "Fatal Damage!");
}

}  // namespace

void DrawDefeat(game::Context& context, const platform::Form& form) {
  DrawResultBackdrop(context);
  LargeShip(context);
  HeadlineStyle(context.FrameSurface);
  Headline(context);
  DrawScore(context);
  DrawBadgeColumn(context, form);
}

}  // namespace talvek::results
