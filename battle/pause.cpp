#include "battle/pause.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "battle/phases.h"
#include "battle/state.h"
#include "game/context.h"

namespace talvek::battle {

namespace {

using render::FrameSurface;
namespace colour = render::colour;

constexpr int kPausedPoints = 48;
constexpr int kResumePoints = 14;
constexpr int kResumeGap = 8;  // between "Paused" and the line below it
constexpr int kCardPoints = 12;
constexpr int kCardGap = 18;    // between that line and the card
constexpr int kGroupGap = 10;   // above a group's title, after the first in its column
constexpr int kNamesGap = 14;   // between an action and its keys
constexpr int kColumnGap = 40;  // between the card's two columns
constexpr int kPlateMargin = 20;

// The rows the plate keeps clear of: the small title logo above (rows 50 to 125) and the
// boss's caption, the numbers and the icons of the lower display below.
constexpr int kClearBelowLogo = 134;
constexpr int kClearAboveHud = 176;  // from the bottom edge: 11 rows above the caption

// The head-up display drawn again, as bright as in play, over the dimmed picture: the small
// title logo, the lower display's gauge and icons, the numbers, the boss's caption and the
// score.
void RedrawHud(game::Context& context) {
  SmallTitleLogo(context);
  LowerHud(context);
  Numbers(context);
  if (InBossFight(context.state)) BossCaption(context);
  ScoreText(context);
}

// The card in two columns: the ship's flight and modules on the left, the sound and the game
// on the right. Measured afresh for every paused picture, without allocating.
constexpr std::size_t kColumns = 2;
constexpr std::size_t kGroupsPerColumn = (platform::kGroupCount + kColumns - 1) / kColumns;

struct Column {
  std::array<const game::ControlsCard::Group*, kGroupsPerColumn> groups{};
  std::size_t count = 0;
  int labelWidth = 0, namesWidth = 0, height = 0;
  int Width() const { return labelWidth + kNamesGap + namesWidth; }
};

// What the plate holds, measured: "Paused", the line to go on, and the card's columns.
struct Layout {
  std::string_view resume;
  int pausedWidth = 0, pausedHeight = 0, resumeWidth = 0, resumeHeight = 0, lineHeight = 0;
  std::array<Column, kColumns> columns{};
  bool withCard = true;  // false in a window too short for it
  int CardWidth() const {
    if (!withCard) return 0;
    int width = 0;
    for (const Column& c : columns)
      if (c.count > 0) width += (width > 0 ? kColumnGap : 0) + c.Width();
    return width;
  }
  int CardHeight() const {
    if (!withCard) return 0;
    int height = 0;
    for (const Column& c : columns) height = std::max(height, c.height);
    return height;
  }
  int Width() const { return std::max({pausedWidth, resumeWidth, CardWidth()}); }
  int Height() const {
    const int card = CardHeight() > 0 ? kCardGap + CardHeight() : 0;
    return pausedHeight + kResumeGap + resumeHeight + card;
  }
};

void MeasureColumn(FrameSurface& surface, const game::Context& context, int lineHeight,
                   Column& column) {
  for (std::size_t g = 0; g < column.count; ++g) {
    column.height += (g > 0 ? kGroupGap : 0) + lineHeight;
    for (const game::ControlsCard::Line& line : column.groups[g]->lines) {
      column.labelWidth = std::max(column.labelWidth, surface.TextWidth(line.label));
      column.namesWidth =
          std::max(column.namesWidth, surface.TextWidth(game::WordsForDevice(context, line.names)));
      column.height += lineHeight;
    }
  }
}

Layout Measure(FrameSurface& surface, const game::Context& context) {
  Layout layout;
  layout.resume = game::WordsForDevice(context, context.controls.resume);
  surface.Font.Size(kPausedPoints);
  layout.pausedWidth = surface.TextWidth(kPausedText);
  layout.pausedHeight = surface.TextHeight();
  surface.Font.Size(kResumePoints);
  layout.resumeWidth = surface.TextWidth(layout.resume);
  layout.resumeHeight = surface.TextHeight();
  surface.Font.Size(kCardPoints);
  layout.lineHeight = surface.TextHeight();
  const auto& groups = context.controls.card.groups;
  for (std::size_t g = 0; g < groups.size() && g < kColumns * kGroupsPerColumn; ++g) {
    Column& column = layout.columns[g / kGroupsPerColumn];
    column.groups[column.count++] = &groups[g];
  }
  for (Column& column : layout.columns) MeasureColumn(surface, context, layout.lineHeight, column);
  return layout;
}

// A window too short for the card between the small logo and the lower display shows the
// plate without it, so that the display stays in view and no line is cut off.
bool CardFits(const Layout& layout, int height) {
  return layout.Height() + 2 * kPlateMargin <= height - kClearAboveHud - kClearBelowLogo;
}

// The plate's top: centred on the window, but between the small logo and the lower display
// where the window has the rows for it.
int PlateTop(int height, int plateHeight) {
  const int lowest = height - kClearAboveHud - plateHeight;
  return std::max(std::min(height / 2 - plateHeight / 2, lowest), kClearBelowLogo);
}

// A black plate edged in teal, [left, right) x [top, bottom).
void Plate(FrameSurface& surface, int left, int top, int right, int bottom) {
  surface.FillRect(left, top, right, bottom, colour::Black);
  surface.Pen.Color(colour::Teal);
  surface.MoveTo(left, top);
  surface.LineTo(right - 1, top);
  surface.LineTo(right - 1, bottom - 1);
  surface.LineTo(left, bottom - 1);
  surface.LineTo(left, top);
}

// A column of the card from (x, y): each group's title in teal, its actions in white and their
// keys or buttons in silver beside them.
void DrawColumn(FrameSurface& surface, const game::Context& context, const Column& column,
                int lineHeight, int x, int y) {
  for (std::size_t g = 0; g < column.count; ++g) {
    if (g > 0) y += kGroupGap;
    surface.Font.Color(colour::Teal);
    surface.TextOut(x, y, column.groups[g]->title);
    y += lineHeight;
    for (const game::ControlsCard::Line& line : column.groups[g]->lines) {
      surface.Font.Color(colour::White);
      surface.TextOut(x, y, line.label);
      surface.Font.Color(colour::Silver);
      surface.TextOut(x + column.labelWidth + kNamesGap, y,
                      game::WordsForDevice(context, line.names));
      y += lineHeight;
    }
  }
}

// "Paused", the line to go on, and the card below them, all on one plate.
void DrawPlate(game::Context& context, int width, int height) {
  FrameSurface& surface = context.FrameSurface;
  Layout layout = Measure(surface, context);
  layout.withCard = CardFits(layout, height);
  const int half = layout.Width() / 2 + kPlateMargin;
  const int plateHeight = layout.Height() + 2 * kPlateMargin;
  const int plateTop = PlateTop(height, plateHeight);
  Plate(surface, width / 2 - half, plateTop, width / 2 + half, plateTop + plateHeight);

  surface.Brush.Style(render::BrushStyle::Clear);
  surface.Font.Color(colour::White);
  int y = plateTop + kPlateMargin;
  surface.Font.Size(kPausedPoints);
  surface.TextOut(width / 2 - layout.pausedWidth / 2, y, kPausedText);
  y += layout.pausedHeight + kResumeGap;
  surface.Font.Size(kResumePoints);
  surface.TextOut(width / 2 - layout.resumeWidth / 2, y, layout.resume);
  y += layout.resumeHeight + kCardGap;
  if (!layout.withCard) return;
  surface.Font.Size(kCardPoints);
  int x = width / 2 - layout.CardWidth() / 2;
  for (const Column& column : layout.columns) {
    DrawColumn(surface, context, column, layout.lineHeight, x, y);
    x += column.Width() + kColumnGap;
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
  DrawPlate(context, width, height);
}

}  // namespace talvek::battle
