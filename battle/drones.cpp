// The drones of the second and fifth bosses. All drones of the level leave the boss's drone bay
// together on the first tick of the fight, bounce around the field on their own until the
// battle ends, and zap the talvek whenever its centre comes within range.

#include <cstddef>

#include "assets/geometry.h"
#include "battle/phases.h"
#include "battle/state.h"
#include "game/context.h"
#include "render/colour.h"
#include "sound/channels.h"

namespace talvek::battle {

namespace {

using assets::Offset;
namespace colour = render::colour;

// The field a drone bounces in: it turns once its centre has passed one of these lines.
constexpr int kTopBounce = 105;
constexpr int kLeftBounce = 5;
constexpr int kBottomMargin = 130;
constexpr int kRightMargin = 200;

// Bounces may add 1 to the size of the y step; the clamp keeps it within this bound. The x step
// is never clamped, so the fast launch steps last until the first new heading.
constexpr int kMaxStepY = 10;
constexpr int kRadius = 4;
// A ship centre strictly less than this far from a drone along both axes is zapped.
constexpr int kZapRange = 150;

Offset LaunchPoint(const GameState& s) {
  const Offset bay = assets::kBosses[static_cast<std::size_t>(s.Level - 1)].droneLaunch;
  return {s.BossX + bay.x, s.BossY + bay.y};
}

// Every drone of the level gets its own x step, so they spread out as they fly right.
void Launch(Context& context, std::size_t i) {
  GameState& s = context.state;
  if (s.DroneActive[i] != 0) return;
  const Offset at = LaunchPoint(s);
  s.DroneX[i] = at.x;
  s.DroneY[i] = at.y;
  s.DroneStepX[i] = 2 * static_cast<int>(i) + 4;
  s.DroneStepY[i] = 3 - context.random.Random(6);
  s.DroneActive[i] = 1;
}

void Fly(GameState& s, std::size_t i) {
  s.DroneX[i] += s.DroneStepX[i];
  s.DroneY[i] += s.DroneStepY[i];
}

// The bounds are read from the window at the moment of the move; a top or bottom bounce may
// grow the y step by 1, a side bounce keeps the x step's size.
void Bounce(Context& context, std::size_t i) {
  GameState& s = context.state;
  const auto& form = context.Form4;
  if (s.DroneY[i] < kTopBounce) s.DroneStepY[i] = context.random.Random(2) - s.DroneStepY[i];
  if (s.DroneX[i] < kLeftBounce) s.DroneStepX[i] = -s.DroneStepX[i];
  if (s.DroneY[i] > form.ClientHeight() - kBottomMargin)
    s.DroneStepY[i] = -s.DroneStepY[i] - context.random.Random(2);
  if (s.DroneX[i] > form.ClientWidth() - kRightMargin) s.DroneStepX[i] = -s.DroneStepX[i];
}

void Move(Context& context, std::size_t i) {
  Launch(context, i);
  Fly(context.state, i);
  Bounce(context, i);
}

// A silver disc with a red rim, 8 pixels across.
void DrawDrone(Context& context, std::size_t i) {
  const GameState& s = context.state;
  render::FrameSurface& surface = context.FrameSurface;
  surface.Pen.Color(colour::Red);
  surface.Brush.Color(colour::Silver);
  surface.Ellipse(s.DroneX[i] - kRadius, s.DroneY[i] - kRadius, s.DroneX[i] + kRadius,
                  s.DroneY[i] + kRadius);
}

void ClampStepY(GameState& s, std::size_t i) {
  if (s.DroneStepY[i] > kMaxStepY) s.DroneStepY[i] = kMaxStepY;
  if (s.DroneStepY[i] < -kMaxStepY) s.DroneStepY[i] = -kMaxStepY;
}

// One chance in 100 per drone and tick. The new steps first show in the next tick's move.
void NewHeading(Context& context, std::size_t i) {
  GameState& s = context.state;
  if (context.random.Random(100) <= 98) return;
  s.DroneStepY[i] = context.random.Random(10) - 5;
  s.DroneStepX[i] = context.random.Random(10) - 5;
}

// A drone never stands still on either axis.
void AvoidStillSteps(GameState& s, std::size_t i) {
  if (s.DroneStepX[i] == 0) s.DroneStepX[i] = 5;
  if (s.DroneStepY[i] == 0) s.DroneStepY[i] = 5;
}

void Draw(Context& context, std::size_t i) {
  DrawDrone(context, i);
  ClampStepY(context.state, i);
  NewHeading(context, i);
  AvoidStillSteps(context.state, i);
}

// The drones are the first weapon of their levels to collect damage for the player.
void ClearZaps(GameState& s) {
  s.PlayerDamage = 0;
  s.DroneZapFlag = 0;
}

// The line is drawn on every second tick only; the damage counts on every tick in range.
void Zap(Context& context, std::size_t i) {
  GameState& s = context.state;
  render::FrameSurface& surface = context.FrameSurface;
  const int cx = s.PlayerX + assets::talvek_ship::kCentre.x;
  const int cy = s.PlayerY + assets::talvek_ship::kCentre.y;
  const int x = s.DroneX[i];
  const int y = s.DroneY[i];
  if (!(x - kZapRange < cx && cx < x + kZapRange && y - kZapRange < cy && cy < y + kZapRange))
    return;
  surface.Pen.Color(colour::Yellow);
  surface.MoveTo(x, y);
  if (s.BlinkPhase == 1) surface.LineTo(cx, cy);
  s.PlayerDamage += 1 + s.BeamOnPlayer;
  s.DroneZapFlag = 1;
}

// One cue per tick however many drones zap, heard on the ticks that show the lines.
void ZapSound(Context& context) {
  const GameState& s = context.state;
  if (s.DroneZapFlag == 1 && s.BlinkPhase == 1) sound::Cue(context.Form1.MediaPlayer8());
}

}  // namespace

// Each pass runs over all drones before the next begins, so every zap line lies over every drone.
void Drones(Context& context, int drones) {
  const auto count = static_cast<std::size_t>(drones);
  for (std::size_t i = 0; i < count; ++i) Move(context, i);
  for (std::size_t i = 0; i < count; ++i) Draw(context, i);
  ClearZaps(context.state);
  for (std::size_t i = 0; i < count; ++i) Zap(context, i);
  ZapSound(context);
}

}  // namespace talvek::battle
