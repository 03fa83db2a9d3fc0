#include "game/hint.h"

#include "game/context.h"
#include "render/colour.h"

namespace talvek::game {

namespace {
constexpr int kFontPoints = 12;
constexpr int kBottomGap = 30;  // from the text's top to the bottom edge
}  // namespace

std::string MoveOnHintText(std::optional<std::string_view> keyName) {
  if (!keyName) return "Click to go on";
  return "Click or press " + std::string(*keyName) + " to go on";
}

void DrawMoveOnHint(Context& context, const platform::Form& form) {
  render::FrameSurface& surface = context.FrameSurface;
  const std::string_view text = context.hint.text;
  surface.Font.Size(kFontPoints);
  surface.Brush.Style(render::BrushStyle::Clear);
  const int x = form.ClientWidth() / 2 - surface.TextWidth(text) / 2;
  const int y = form.ClientHeight() - kBottomGap;
  surface.Font.Color(render::colour::Black);
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (dx != 0 || dy != 0) surface.TextOut(x + dx, y + dy, text);
  surface.Font.Color(render::colour::White);
  surface.TextOut(x, y, text);
}

}  // namespace talvek::game
