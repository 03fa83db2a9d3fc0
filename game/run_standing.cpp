#include "game/run_standing.h"

#include "game/context.h"
#include "render/colour.h"
#include "scores/standing.h"

namespace talvek::game {

namespace {
// Below the lowest text of either result screen ("You have defeated all of the enemy ships!"
// at y 80, 12 points) and above their pictures, which start at y 150.
constexpr int kLeft = 10;
constexpr int kTop = 115;
constexpr int kFontPoints = 12;
}  // namespace

void DrawRunStanding(Context& context) {
  const std::optional<platform::RunStanding> standing = context.flow.SettleRun();
  if (!standing) return;
  RunStandingLine& line = context.runStanding;
  if (line.standing != standing) {
    line.standing = standing;
    line.text = scores::StandingText(*standing);
  }
  render::FrameSurface& surface = context.FrameSurface;
  surface.Font.Size(kFontPoints);
  surface.Font.Color(render::colour::White);
  surface.Brush.Style(render::BrushStyle::Clear);
  render::RimmedTextOut(surface, kLeft, kTop, line.text, render::kShadowedOutline);
}

}  // namespace talvek::game
