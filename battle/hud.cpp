// The head-up display: gauge, module and status icons, numbers, captions and score. It only
// draws: every phase shows the state as it stands at that phase's place in the tick.

#include "battle/hud.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "battle/phases.h"
#include "battle/state.h"
#include "game/context.h"

namespace talvek::battle {

namespace {

using render::FrameSurface;
namespace colour = render::colour;

constexpr std::array<std::string_view, 5> kBossCaptions{
    "Sovrak - Vessic Battlecruiser", "Elvaris - Torlain Command",      "Tyvan - Dathric Battleship",
    "Ostrane - Vessic Battleship",   "Brevannon - Torlain Battleship",
};

// The rows of the lower right corner, above the window's bottom edge, and the three columns
// left of its right edge: shield, armour, structure.
constexpr int kCaptionRise = assets::hud_text::kCaptionRise;
constexpr int kBossNumbersRise = assets::hud_text::kBossNumbersRise;
constexpr int kStatusIconRise = 120;
constexpr int kPlayerNumbersRise = 55;
constexpr int kShieldColumn = assets::hud_text::kColumns[0];
constexpr int kArmourColumn = assets::hud_text::kColumns[1];
constexpr int kStructureColumn = assets::hud_text::kColumns[2];

// The plate behind the boss's caption and numbers: this far beyond their glyphs (and their
// outlines), down to just above the status icons, and darkened to an eighth of the light of
// what lies under it, so that the teal caption stands at 3 : 1 and more even over white.
constexpr int kPlateMargin = 5;
constexpr int kPlateHalvings = 3;

// The capacitor gauge: 200 x 100 at the bottom edge, centred.
constexpr int kGaugeHalfWidth = 100;
constexpr int kGaugeHeight = 100;

int CentreX(const Context& context) {
  return context.Form4.ClientWidth() / 2;
}

using render::Line;

// The outline of a box whose corners are both on it; every line leaves out its end point,
// which the next line draws.
void Outline(FrameSurface& surface, int x1, int y1, int x2, int y2) {
  surface.MoveTo(x1, y1);
  surface.LineTo(x2, y1);
  surface.LineTo(x2, y2);
  surface.LineTo(x1, y2);
  surface.LineTo(x1, y1);
}

// Every text of the display stands on the art with its own black outline and shadow, under
// the glyphs in their own colour.
void OutlinedText(FrameSurface& surface, int x, int y, std::string_view text) {
  render::RimmedTextOut(surface, x, y, text, render::kShadowedOutline);
}

// Decimal, a minus sign when negative, no padding; written into `digits`.
using Digits = std::array<char, 12>;
std::string_view Decimal(Digits& digits, int value) {
  const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  return {digits.data(), static_cast<std::size_t>(end - digits.data())};
}

void Number(FrameSurface& surface, int x, int y, int value) {
  Digits digits{};
  OutlinedText(surface, x, y, Decimal(digits, value));
}

// ---- Kill-clock bar -----------------------------------------------------------------------

void KillClockFrame(FrameSurface& surface, int cx) {
  surface.Pen.Color(colour::Green);
  Outline(surface, cx - 172, 103, cx + 172, 111);
}

void KillClockFill(FrameSurface& surface, int cx) {
  surface.Pen.Color(colour::Green);
  for (int y = 105; y <= 109; ++y) Line(surface, cx - 170, y, cx + 170, y);
}

// Blacks the bar out from its right end: one column more for every 10 ticks of the fight.
void KillClockElapsed(FrameSurface& surface, int cx, int killClock) {
  surface.Pen.Color(colour::Black);
  const int k = killClock / 10;
  for (int y = 105; y <= 109; ++y) Line(surface, cx + 170, y, cx + 130 - k, y);
}

// ---- Capacitor gauge and module icons -----------------------------------------------------

void GaugePicture(Context& context, int cx, int h) {
  context.FrameSurface.Draw(cx - kGaugeHalfWidth, h - kGaugeHeight,
                            context.pictures.Get("Form4.Image6"));
}

// Used capacitor blacks the gauge out from both ends towards the middle; the right end's first
// line falls just outside the picture, so that end loses one column less.
void CapacitorUsage(Context& context, int cx, int h) {
  FrameSurface& surface = context.FrameSurface;
  const int load = context.state.CapacitorLoad;
  surface.Pen.Color(colour::Black);
  if (load < 0) return;
  for (int i = 0; i <= load; ++i) {
    Line(surface, cx - kGaugeHalfWidth + i, h - kGaugeHeight, cx - kGaugeHalfWidth + i, h);
    Line(surface, cx + kGaugeHalfWidth - i, h - kGaugeHeight, cx + kGaugeHalfWidth - i, h);
  }
}

// Leaves the brush yellow and solid for the rest of the tick.
void CentreLight(FrameSurface& surface, int cx, int h) {
  surface.Brush.Color(colour::Yellow);
  surface.Pen.Color(colour::Yellow);
  surface.Ellipse(cx - 10, h - 60, cx + 10, h - 40);
}

void CentreLine(FrameSurface& surface, int cx, int h) {
  Line(surface, cx - kGaugeHalfWidth, h - 50, cx + kGaugeHalfWidth, h - 50);
}

void ModuleIcons(Context& context, int h) {
  constexpr std::array<std::string_view, 3> kIcons{"Form3.Image11", "Form3.Image12",
                                                   "Form3.Image13"};
  for (std::size_t m = 0; m < kIcons.size(); ++m) {
    context.FrameSurface.Draw(hud::kModuleIconX[m], h - hud::kModuleIconRise,
                              context.pictures.Get(kIcons[m]));
  }
}

// A running module's box blinks: it shows only on ticks with `BlinkPhase` = 1.
void ModuleHighlights(Context& context, int h) {
  const GameState& s = context.state;
  FrameSurface& surface = context.FrameSurface;
  const std::array<int, 3> cycles{s.GunCycle, s.RepairerCycle, s.AfterburnerCycle};
  for (std::size_t m = 0; m < cycles.size(); ++m) {
    if (cycles[m] > 0 && s.BlinkPhase == 1) {
      const assets::Box box = hud::ModuleBox(static_cast<int>(m), h);
      surface.Pen.Color(colour::Teal);
      Outline(surface, box.x1, box.y1, box.x2, box.y2);
    }
  }
}

// Drawn right to left: structure, armour, shield.
void StatusIcons(Context& context, int w, int h) {
  FrameSurface& surface = context.FrameSurface;
  surface.Draw(w - kStructureColumn, h - kStatusIconRise, context.pictures.Get("Form3.Image16"));
  surface.Draw(w - kArmourColumn, h - kStatusIconRise, context.pictures.Get("Form3.Image15"));
  surface.Draw(w - kShieldColumn, h - kStatusIconRise, context.pictures.Get("Form3.Image14"));
}

// ---- Texts --------------------------------------------------------------------------------

void NumberFont(FrameSurface& surface) {
  surface.Font.Color(colour::Fuchsia);
  surface.Brush.Style(render::BrushStyle::Clear);
  surface.Font.Size(assets::hud_text::kPointSize);
}

// The texts on the plate, measured in the numbers' font: the caption of the level, and the
// boss's structure, the rightmost number.
int PlateRight(Context& context, int w) {
  FrameSurface& surface = context.FrameSurface;
  const GameState& s = context.state;
  Digits digits{};
  int right = w - kStructureColumn + surface.TextWidth(Decimal(digits, s.BossStructure));
  if (s.Level >= 1 && s.Level <= static_cast<int>(kBossCaptions.size()))
    right = std::max(right,
                     w - kShieldColumn +
                         surface.TextWidth(kBossCaptions[static_cast<std::size_t>(s.Level - 1)]));
  return std::min(right + 2 + kPlateMargin, w);
}

void BossNumbers(Context& context, int w, int h) {
  const GameState& s = context.state;
  FrameSurface& surface = context.FrameSurface;
  const int y = h - kBossNumbersRise;
  Number(surface, w - kShieldColumn, y, s.BossShield);
  Number(surface, w - kArmourColumn, y, s.BossArmour);
  Number(surface, w - kStructureColumn, y, s.BossStructure);
}

// Shown in the approach wave too.
void PlayerNumbers(Context& context, int w, int h) {
  const GameState& s = context.state;
  FrameSurface& surface = context.FrameSurface;
  const int y = h - kPlayerNumbersRise;
  surface.Font.Color(colour::Teal);
  Number(surface, w - kShieldColumn, y, s.PlayerShield);
  Number(surface, w - kArmourColumn, y, s.PlayerArmour);
  Number(surface, w - kStructureColumn, y, s.PlayerStructure);
}

}  // namespace

// The bar shrinks from 301 green pixels by one every 10 ticks; the rows between frame and fill
// are left undrawn, and the dust drawn later passes over the bar.
void KillClockBar(Context& context) {
  FrameSurface& surface = context.FrameSurface;
  const int cx = CentreX(context);
  KillClockFrame(surface, cx);
  KillClockFill(surface, cx);
  KillClockElapsed(surface, cx, context.state.KillClock);
}

// It reaches from the top band into the playfield, rows 50 to 125.
void SmallTitleLogo(Context& context) {
  context.FrameSurface.Draw(10, 50, context.pictures.Get("Form3.Image17"));
}

// Drawn before the keys of the tick are read: a module started by them shows from the next
// tick on.
void LowerHud(Context& context) {
  FrameSurface& surface = context.FrameSurface;
  const int cx = CentreX(context);
  const int h = context.Form4.ClientHeight();
  GaugePicture(context, cx, h);
  CapacitorUsage(context, cx, h);
  CentreLight(surface, cx, h);
  CentreLine(surface, cx, h);
  ModuleIcons(context, h);
  ModuleHighlights(context, h);
  StatusIcons(context, context.Form4.ClientWidth(), h);
}

// Under the caption and the boss's numbers, which lie on the playfield's art.
void BossPlate(Context& context) {
  const int w = context.Form4.ClientWidth();
  const int h = context.Form4.ClientHeight();
  NumberFont(context.FrameSurface);
  context.FrameSurface.Dim(w - kShieldColumn - 1 - kPlateMargin,
                           h - kCaptionRise - 1 - kPlateMargin, PlateRight(context, w),
                           h - kStatusIconRise, kPlateHalvings);
}

// The boss's numbers, on their plate, only in the boss fight. The player's shield regeneration
// follows this phase, so its number shows the value before regeneration.
void Numbers(Context& context) {
  const int w = context.Form4.ClientWidth();
  const int h = context.Form4.ClientHeight();
  if (InBossFight(context.state)) BossPlate(context);
  NumberFont(context.FrameSurface);
  if (InBossFight(context.state)) BossNumbers(context, w, h);
  PlayerNumbers(context, w, h);
}

// In the font the numbers left: teal, 12 points, no background. A level outside 1 to 5 has no
// caption.
void BossCaption(Context& context) {
  const int level = context.state.Level;
  if (level < 1 || level > static_cast<int>(kBossCaptions.size())) return;
  OutlinedText(context.FrameSurface, context.Form4.ClientWidth() - kShieldColumn,
               context.Form4.ClientHeight() - kCaptionRise,
               kBossCaptions[static_cast<std::size_t>(level - 1)]);
}

// The brush is still clear from the numbers.
void ScoreText(Context& context) {
  FrameSurface& surface = context.FrameSurface;
  surface.Font.Color(colour::White);
  surface.Font.Size(36);
  Number(surface, context.Form4.ClientWidth() - 200, 10, context.state.Score);
}

}  // namespace talvek::battle
