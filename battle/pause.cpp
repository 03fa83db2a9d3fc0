#include "battle/pause.h"

#include "battle/state.h"
#include "game/context.h"

namespace talvek::battle {

namespace {
constexpr int kPausedPoints = 48;
constexpr int kHintPoints = 14;
constexpr int kHintGap = 12;  // pixels between the two lines
}  // namespace

void DrawPausePicture(game::Context& game) {
  render::FrameSurface& surface = game.FrameSurface;
  const platform::Form& form = game.Form4;
  const int width = form.ClientWidth();
  const int height = form.ClientHeight();
  if (game.framePainter != &form) {
    surface.Begin(width, height);
    surface.FillRect(0, 0, width, height, render::colour::Black);
  }
  surface.ClearClip();
  surface.Dim(0, 0, width, height);

  surface.Brush.Style(render::BrushStyle::Clear);
  surface.Font.Color(render::colour::White);
  surface.Font.Size(kPausedPoints);
  const int pausedHeight = surface.TextHeight();
  const int top = height / 2 - pausedHeight;
  surface.TextOut(width / 2 - surface.TextWidth(kPausedText) / 2, top, kPausedText);
  surface.Font.Size(kHintPoints);
  surface.TextOut(width / 2 - surface.TextWidth(kPausedHint) / 2, top + pausedHeight + kHintGap,
                  kPausedHint);
}

}  // namespace talvek::battle
