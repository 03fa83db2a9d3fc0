#include "battle/pause.h"

#include "battle/phases.h"
#include "battle/state.h"
#include "game/context.h"

namespace talvek::battle {

namespace {
constexpr int kPausedPoints = 48;
constexpr int kHintPoints = 14;
constexpr int kHintGap = 12;  // pixels between the two lines
constexpr int kPlateMargin = 16;
constexpr int kCardPoints = 12;
constexpr int kCardGap = 20;      // between the plate and the card
constexpr int kCardColumn = 360;  // the width of each of the card's two columns
constexpr int kButtonGap = 8;     // between an action's keys and its buttons

// The head-up display drawn again, as bright as in play, over the dimmed picture: the lower
// display's gauge and icons, the numbers, the boss's caption and the score.
void RedrawHud(game::Context& context) {
  LowerHud(context);
  Numbers(context);
  if (InBossFight(context.state)) BossCaption(context);
  ScoreText(context);
}

// "Paused" and the keys to go on, on a black plate edged in teal; returns the plate's bottom.
int DrawPlate(render::FrameSurface& surface, int width, int height) {
  surface.Font.Size(kPausedPoints);
  const int pausedHeight = surface.TextHeight();
  const int pausedWidth = surface.TextWidth(kPausedText);
  surface.Font.Size(kHintPoints);
  const int hintWidth = surface.TextWidth(kPausedHint);
  const int top = height / 2 - pausedHeight;
  const int hintTop = top + pausedHeight + kHintGap;
  const int half = (pausedWidth > hintWidth ? pausedWidth : hintWidth) / 2 + kPlateMargin;
  const int left = width / 2 - half, right = width / 2 + half;
  const int plateTop = top - kPlateMargin;
  const int bottom = hintTop + surface.TextHeight() + kPlateMargin;
  surface.FillRect(left, plateTop, right, bottom, render::colour::Black);
  surface.Pen.Color(render::colour::Teal);
  surface.MoveTo(left, plateTop);
  surface.LineTo(right - 1, plateTop);
  surface.LineTo(right - 1, bottom - 1);
  surface.LineTo(left, bottom - 1);
  surface.LineTo(left, plateTop);

  surface.Brush.Style(render::BrushStyle::Clear);
  surface.Font.Color(render::colour::White);
  surface.TextOut(width / 2 - hintWidth / 2, hintTop, kPausedHint);
  surface.Font.Size(kPausedPoints);
  surface.TextOut(width / 2 - pausedWidth / 2, top, kPausedText);
  return bottom;
}

// Every action with its keys, in two columns below the plate.
void DrawCard(game::Context& context, int width, int top) {
  render::FrameSurface& surface = context.FrameSurface;
  const auto& lines = context.controlsCard;
  const bool buttons = context.controllersConnected > 0;
  surface.Font.Size(kCardPoints);
  surface.Font.Color(render::colour::White);
  const int rows = static_cast<int>(lines.size() + 1) / 2;
  const int lineHeight = surface.TextHeight() + 2;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const int x = width / 2 - kCardColumn + (i / rows) * kCardColumn;
    const game::Context::ControlsLine& line = lines[static_cast<std::size_t>(i)];
    const int y = top + kCardGap + (i % rows) * lineHeight;
    surface.TextOut(x, y, line.keys);
    if (buttons && !line.buttons.empty())
      surface.TextOut(x + surface.TextWidth(line.keys) + kButtonGap, y, "(" + line.buttons + ")");
  }
}

}  // namespace

void DrawPausePicture(game::Context& context) {
  render::FrameSurface& surface = context.FrameSurface;
  const platform::Form& form = context.Form4;
  const int width = form.ClientWidth();
  const int height = form.ClientHeight();
  if (context.framePainter != &form) {
    surface.Begin(width, height);
    surface.FillRect(0, 0, width, height, render::colour::Black);
  }
  surface.ClearClip();
  surface.Dim(0, 0, width, height);
  if (context.framePainter == &form) RedrawHud(context);
  const int plateBottom = DrawPlate(surface, width, height);
  DrawCard(context, width, plateBottom);
}

}  // namespace talvek::battle
