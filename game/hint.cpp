/*
 * Draws the one-line hint for moving on, with its text looked up at each call, so that it follows
 * the device in use. The measuring calls set the same font size first, so that their results match
 * what is drawn.
 */
#include "game/hint.h"

#include <string_view>

#include "game/context.h"
#include "render/colour.h"

namespace talvek::game {

namespace {
constexpr int kFontPoints = 12;
constexpr int kBottomGap = 30;  // from the text's top to the bottom edge
}  // namespace

void DrawMoveOnHintAt(Context& context, int centreX, int top) {
  render::FrameSurface& surface = context.FrameSurface;
  const std::string_view text = WordsForDevice(context, context.controls.moveOn);
  surface.Font.Size(kFontPoints);
  surface.Brush.Style(render::BrushStyle::Clear);
  const int x = centreX - surface.TextWidth(text) / 2;
  surface.Font.Color(render::colour::Black);
  // Eight black copies, each one pixel off, make the outline; the white text goes last so that it
  // stays on top.
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (dx != 0 || dy != 0) surface.TextOut(x + dx, top + dy, text);
  surface.Font.Color(render::colour::White);
  surface.TextOut(x, top, text);
}

int MoveOnHintWidth(Context& context) {
  context.FrameSurface.Font.Size(kFontPoints);
  return context.FrameSurface.TextWidth(WordsForDevice(context, context.controls.moveOn));
}

int MoveOnHintHeight(Context& context) {
  context.FrameSurface.Font.Size(kFontPoints);
  return context.FrameSurface.TextHeight();
}

void DrawMoveOnHint(Context& context, const platform::Form& form) {
  DrawMoveOnHintAt(context, form.ClientWidth() / 2, form.ClientHeight() - kBottomGap);
}

}  // namespace talvek::game
