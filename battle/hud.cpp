// The head-up display: gauge, module and status icons, numbers, captions and score. It only
// draws: every phase shows the state as it stands at that phase's place in the tick.

#include "battle/hud.h"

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

// The capacitor gauge: 200 x 100 at the bottom edge, centred.
constexpr int kGaugeHalfWidth = 100;
constexpr int kGaugeHeight = 100;

int CentreX(const Context& game) {
  return game.Form4.ClientWidth() / 2;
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

// Decimal, a minus sign when negative, no padding.
void Number(FrameSurface& surface, int x, int y, int value) {
  std::array<char, 12> digits{};
  const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  OutlinedText(surface, x, y,
               std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())));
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

void GaugePicture(Context& game, int cx, int h) {
  game.FrameSurface.Draw(cx - kGaugeHalfWidth, h - kGaugeHeight, game.pictures.Get("Form4.Image6"));
}

// Used capacitor blacks the gauge out from both ends towards the middle; the right end's first
// line falls just outside the picture, so that end loses one column less.
void CapacitorUsage(Context& game, int cx, int h) {
  FrameSurface& surface = game.FrameSurface;
  const int load = game.state.CapacitorLoad;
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

void ModuleIcons(Context& game, int h) {
  constexpr std::array<std::string_view, 3> kIcons{"Form3.Image11", "Form3.Image12",
                                                   "Form3.Image13"};
  for (std::size_t m = 0; m < kIcons.size(); ++m) {
    game.FrameSurface.Draw(hud::kModuleIconX[m], h - hud::kModuleIconRise,
                           game.pictures.Get(kIcons[m]));
  }
}

// A running module's box blinks: it shows only on ticks with `BlinkPhase` = 1.
void ModuleHighlights(Context& game, int h) {
  const GameState& s = game.state;
  FrameSurface& surface = game.FrameSurface;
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
void StatusIcons(Context& game, int w, int h) {
  FrameSurface& surface = game.FrameSurface;
  surface.Draw(w - kStructureColumn, h - kStatusIconRise, game.pictures.Get("Form3.Image16"));
  surface.Draw(w - kArmourColumn, h - kStatusIconRise, game.pictures.Get("Form3.Image15"));
  surface.Draw(w - kShieldColumn, h - kStatusIconRise, game.pictures.Get("Form3.Image14"));
}

// ---- Texts --------------------------------------------------------------------------------

void NumberFont(FrameSurface& surface) {
  surface.Font.Color(colour::Fuchsia);
  surface.Brush.Style(render::BrushStyle::Clear);
  surface.Font.Size(assets::hud_text::kPointSize);
}

void BossNumbers(Context& game, int w, int h) {
  const GameState& s = game.state;
  FrameSurface& surface = game.FrameSurface;
  const int y = h - kBossNumbersRise;
  Number(surface, w - kShieldColumn, y, s.BossShield);
  Number(surface, w - kArmourColumn, y, s.BossArmour);
  Number(surface, w - kStructureColumn, y, s.BossStructure);
}

// Shown in the approach wave too.
void PlayerNumbers(Context& game, int w, int h) {
  const GameState& s = game.state;
  FrameSurface& surface = game.FrameSurface;
  const int y = h - kPlayerNumbersRise;
  surface.Font.Color(colour::Teal);
  Number(surface, w - kShieldColumn, y, s.PlayerShield);
  Number(surface, w - kArmourColumn, y, s.PlayerArmour);
  Number(surface, w - kStructureColumn, y, s.PlayerStructure);
}

}  // namespace

// The bar shrinks from 301 green pixels by one every 10 ticks; the rows between frame and fill
// are left undrawn, and the dust drawn later passes over the bar.
void KillClockBar(Context& game) {
  FrameSurface& surface = game.FrameSurface;
  const int cx = CentreX(game);
  KillClockFrame(surface, cx);
  KillClockFill(surface, cx);
  KillClockElapsed(surface, cx, game.state.KillClock);
}

// It reaches from the top band into the playfield, rows 50 to 125.
void SmallTitleLogo(Context& game) {
  game.FrameSurface.Draw(10, 50, game.pictures.Get("Form3.Image17"));
}

// Drawn before the keys of the tick are read: a module started by them shows from the next
// tick on.
void LowerHud(Context& game) {
  FrameSurface& surface = game.FrameSurface;
  const int cx = CentreX(game);
  const int h = game.Form4.ClientHeight();
  GaugePicture(game, cx, h);
  CapacitorUsage(game, cx, h);
  CentreLight(surface, cx, h);
  CentreLine(surface, cx, h);
  ModuleIcons(game, h);
  ModuleHighlights(game, h);
  StatusIcons(game, game.Form4.ClientWidth(), h);
}

// The boss's numbers only in the boss fight. The player's shield regeneration follows this
// phase, so its number shows the value before regeneration.
void Numbers(Context& game) {
  const int w = game.Form4.ClientWidth();
  const int h = game.Form4.ClientHeight();
  NumberFont(game.FrameSurface);
  if (game.state.FrigatesLeft == 0) BossNumbers(game, w, h);
  PlayerNumbers(game, w, h);
}

// In the font the numbers left: teal, 12 points, no background. A level outside 1 to 5 has no
// caption.
void BossCaption(Context& game) {
  const int level = game.state.Level;
  if (level < 1 || level > static_cast<int>(kBossCaptions.size())) return;
  OutlinedText(game.FrameSurface, game.Form4.ClientWidth() - kShieldColumn,
               game.Form4.ClientHeight() - kCaptionRise,
               kBossCaptions[static_cast<std::size_t>(level - 1)]);
}

// The brush is still clear from the numbers.
void ScoreText(Context& game) {
  FrameSurface& surface = game.FrameSurface;
  surface.Font.Color(colour::White);
  surface.Font.Size(36);
  Number(surface, game.Form4.ClientWidth() - 200, 10, game.state.Score);
}

}  // namespace talvek::battle
