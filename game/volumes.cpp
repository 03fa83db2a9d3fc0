/*
 * Shows a volume level or a switch's state over the top of the frame for a short time. ShowSwitch
 * sets the text and the countdown; DrawVolumeLevel, run by EndFrame, spends the countdown and
 * paints the box and the label.
 */
#include "game/volumes.h"

#include <array>
#include <charconv>
#include <cstring>
#include <string_view>

#include "game/context.h"
#include "render/colour.h"

namespace talvek::game {

namespace {
constexpr int kFontPoints = 18;
constexpr int kTop = 36;
constexpr int kMargin = 6;
}  // namespace

void PrepareOverlay(render::Typeface& typeface) {
  for (const char* text :
       {kMusicOnText, kMusicOffText, kSlowSpeedText, kNormalSpeedText, "Effects 0123456789%"})
    typeface.TextWidth(kFontPoints, text);
}

void ShowSwitch(Context& context, const char* text) {
  // Only the pointer is kept, so the text must stay alive while it shows, as a literal does.
  context.volumes.shownSwitch = text;
  context.volumes.shownMsLeft = Volumes::kShownMs;
}

namespace {

// Formatted in place: this runs in every tick while the level shows.
std::string_view LevelText(Volumes& v, std::array<char, 16>& text) {
  const std::string_view name = v.shown == platform::SoundRole::Music ? "Music " : "Effects ";
  std::memcpy(text.data(), name.data(), name.size());
  // One byte is held back for the percent sign; "Effects 100%" takes 12 of the 16.
  char* end =
      std::to_chars(text.data() + name.size(), text.data() + text.size() - 1, v.Level(v.shown)).ptr;
  *end++ = '%';
  return std::string_view(text.data(), static_cast<std::size_t>(end - text.data()));
}

}  // namespace

void DrawVolumeLevel(Context& context, const platform::Form& form) {
  Volumes& v = context.volumes;
  if (v.shownMsLeft <= 0) return;
  // Counted in timer intervals, not clock time: at 40 ms a tick, 1500 ms last 38 frames.
  v.shownMsLeft -= form.Timer1.Interval();

  std::array<char, 16> text{};
  const std::string_view label = v.shownSwitch ? v.shownSwitch : LevelText(v, text);

  render::FrameSurface& surface = context.FrameSurface;
  surface.Font.Size(kFontPoints);
  surface.Font.Color(render::colour::White);
  surface.Brush.Style(render::BrushStyle::Clear);
  const int width = surface.TextWidth(label);
  const int x = form.ClientWidth() / 2 - width / 2;
  surface.FillRect(x - kMargin, kTop - kMargin, x + width + kMargin,
                   kTop + surface.TextHeight() + kMargin, render::colour::Black);
  surface.TextOut(x, kTop, label);
}

}  // namespace talvek::game
