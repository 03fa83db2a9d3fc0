// The approach wave of hostile frigates, the boss's warp-in and the level-1 shield boost.

#include <array>
#include <string_view>

#include "assets/geometry.h"
#include "battle/phases.h"
#include "battle/state.h"
#include "game/context.h"
#include "sound/channels.h"

namespace talvek::battle {

namespace {

using render::FrameSurface;
namespace colour = render::colour;
namespace frigate = assets::frigate;
namespace talvek_ship = assets::talvek_ship;

// The boss picture of each level, level 1 first.
constexpr std::array<std::string_view, 5> kBossPictures = {
    "Form3.Image6", "Form3.Image7", "Form3.Image8", "Form3.Image9", "Form3.Image10"};

// The warp flash stands on the top band's edge whatever the boss's height.
constexpr int kWarpFlashTop = kBandDepth;
constexpr int kWarpFlashTicks = 2;

// A frigate is gone once it is left of x = -200 or below the window. A hit marks a shot-down
// frigate at exactly -200, so it flies on unseen for one tick before it is replaced.
constexpr int kFrigateGoneX = -200;
constexpr int kFrigateEntryY = -20;
constexpr int kFrigateStepX = -15;
constexpr int kFrigateStepY = 9;

// The frigate's laser reaches this far on each axis, bounds exclusive.
constexpr int kZapReach = 250;

constexpr int kBoostRingGrowth = 20;

// White on one blink phase and teal on the other, for the frigate's trail and the boost ring.
render::Colour BlinkColour(const GameState& s) {
  return s.BlinkPhase == 1 ? colour::Teal : colour::White;
}

// ---- Boss step ----------------------------------------------------------------------------

// A level outside the five bosses draws nothing.
void DrawBoss(Context& context) {
  const GameState& s = context.state;
  if (s.Level < 1 || s.Level > static_cast<Int>(kBossPictures.size())) return;
  context.FrameSurface.Draw(s.BossX, s.BossY, context.pictures.Get(kBossPictures[s.Level - 1]));
}

// Shown on the first two boss ticks; the warp sound starts with the first.
void WarpFlash(Context& context) {
  GameState& s = context.state;
  if (s.WarpFlash <= 0) return;
  context.FrameSurface.Draw(s.BossX, kWarpFlashTop, context.pictures.Get("Form4.Image23"));
  if (s.WarpFlash == kWarpFlashTicks) sound::Cue(context.Form1.MediaPlayer11());
  s.WarpFlash -= 1;
}

// ---- Approach-wave step -------------------------------------------------------------------

bool FrigateGone(const Context& context) {
  const GameState& s = context.state;
  return s.FrigateX < kFrigateGoneX || s.FrigateY > context.Form4.ClientHeight();
}

// An escaped frigate and a shot-down one count alike. The frigate placed when the count
// reaches 0 still flies this one tick: the hand-over to the boss.
void ReplaceFrigate(Context& context) {
  GameState& s = context.state;
  if (!FrigateGone(context)) return;
  s.FrigatesLeft -= 1;
  if (s.FrigatesLeft == 0) s.WarpFlash = kWarpFlashTicks;
  const int half = context.Form4.ClientWidth() / 2;
  s.FrigateX = context.random.Random(half) + half;
  s.FrigateY = kFrigateEntryY;
}

void MoveFrigate(GameState& s) {
  s.FrigateX += kFrigateStepX;
  s.FrigateY += kFrigateStepY;
}

// Base, tip, base: a polyline, a MoveTo and a LineTo to each further point.
void EngineTrail(Context& context) {
  const GameState& s = context.state;
  FrameSurface& surface = context.FrameSurface;
  surface.Pen.Color(BlinkColour(s));
  surface.MoveTo(s.FrigateX + frigate::kTrail[0].x, s.FrigateY + frigate::kTrail[0].y);
  for (std::size_t i = 1; i < frigate::kTrail.size(); ++i) {
    surface.LineTo(s.FrigateX + frigate::kTrail[i].x, s.FrigateY + frigate::kTrail[i].y);
  }
}

void DrawFrigate(Context& context) {
  const GameState& s = context.state;
  context.FrameSurface.Draw(s.FrigateX, s.FrigateY, context.pictures.Get("Form4.Image22"));
}

// Given once between two next-level resets, as the last frigate's flight starts.
void LevelOneBoost(Context& context) {
  GameState& s = context.state;
  if (s.FrigatesLeft != 1 || s.Level != 1 || s.BoostRing != 0) return;
  s.BoostRing = 1;
  s.PlayerShield = kFullShield;
  sound::Cue(context.Form1.MediaPlayer10());
}

bool InZapReach(int gx, int gy, int tx, int ty) {
  return tx - kZapReach < gx && gx < tx + kZapReach && ty - kZapReach < gy && gy < ty + kZapReach;
}

// Costs a point on every tick in reach; the line and its sound come on every second one.
// Aims at the ship where the previous tick left it, where this frame draws it.
void Zap(Context& context) {
  GameState& s = context.state;
  const int gx = s.FrigateX + frigate::kGun.x;
  const int gy = s.FrigateY + frigate::kGun.y;
  const int tx = s.PlayerX + talvek_ship::kZapTarget.x;
  const int ty = s.PlayerY + talvek_ship::kZapTarget.y;
  if (!InZapReach(gx, gy, tx, ty)) return;
  context.FrameSurface.Pen.Color(colour::White);
  s.PlayerDamage += 1;
  if (s.BlinkPhase != 1) return;
  context.FrameSurface.MoveTo(gx, gy);
  context.FrameSurface.LineTo(tx, ty);
  sound::Cue(context.Form1.MediaPlayer8());
}

}  // namespace

void BossSprite(Context& context) {
  DrawBoss(context);
  WarpFlash(context);
}

void ApproachWave(Context& context) {
  ReplaceFrigate(context);
  MoveFrigate(context.state);
  EngineTrail(context);
  DrawFrigate(context);
  context.state.PlayerDamage = 0;  // the frigate's zap is the only damage of the approach wave
  LevelOneBoost(context);
  Zap(context);
}

// The tick runs this only while 0 < BoostRing < 500: 25 frames with outer radii 1 to 481,
// each with an inner ring of half the radius, both hollow.
void BoostRing(Context& context) {
  GameState& s = context.state;
  FrameSurface& surface = context.FrameSurface;
  const int cx = s.PlayerX + talvek_ship::kCentre.x;
  const int cy = s.PlayerY + talvek_ship::kCentre.y;
  const int r = s.BoostRing;
  const int h = r / 2;
  surface.Pen.Color(BlinkColour(s));
  surface.Brush.Style(render::BrushStyle::Clear);
  surface.Ellipse(cx - r, cy - r, cx + r, cy + r);
  surface.Ellipse(cx - h, cy - h, cx + h, cy + h);
  s.BoostRing += kBoostRingGrowth;
}

}  // namespace talvek::battle
