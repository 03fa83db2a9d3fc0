// The laser bolt fans of the first and fourth bosses.

#include <algorithm>
#include <array>
#include <tuple>

#include "assets/geometry.h"
#include "battle/phases.h"
#include "battle/state.h"
#include "game/context.h"
#include "render/colour.h"
#include "sound/channels.h"

namespace talvek::battle {

namespace {

namespace colour = render::colour;

constexpr Int kIdleLimit = -50;  // a bolt idle below this is armed again
constexpr Int kCueAt = 6;        // the fire sound starts; the bolt fires from 5 down to 1
constexpr Int kStepX = 10;       // a path has a point every 10 pixels to the left
constexpr int kFireLines = 3;    // the bundle; only its first line hits
constexpr int kMaxBolts = static_cast<int>(std::tuple_size_v<decltype(GameState::BoltTimer)>);

// A bolt is armed with the slope Random(slopeSpan) - slopeSpan / 2; the gun points are the
// boss's own (assets/geometry.h).
struct Fan {
  Int level;
  Int slopeSpan;
};

constexpr std::array<Fan, 2> kFans{{{1, 10}, {4, 16}}};

const Fan* FanOfLevel(Int level) {
  for (const Fan& fan : kFans) {
    if (fan.level == level) return &fan;
  }
  return nullptr;
}

Int ChargeTime(Context& context) {
  return context.random.Random(10) + 20;
}

// A bolt with slope 0 is unarmed: the next tick arms it again, so no bolt fires level.
void ArmingPass(Context& context, const Fan& fan, int bolts) {
  GameState& s = context.state;
  for (int i = 0; i < bolts; ++i) {
    if (s.BoltTimer[i] < kIdleLimit) s.BoltSlope[i] = 0;
    if (s.BoltSlope[i] == 0) {
      s.BoltSlope[i] = context.random.Random(fan.slopeSpan) - fan.slopeSpan / 2;
      s.BoltTimer[i] = ChargeTime(context);
    }
  }
}

// The test comes before each step, so the last point may lie past the limit.
bool OnField(Context& context, Int x, Int y) {
  return x > 0 && y > kBandDepth && y < context.Form4.ClientHeight() - kBandDepth;
}

// The dots take the brush colour last set in this tick; the trace leaves the brush alone.
void TracePass(Context& context, assets::Offset trace, int bolts) {
  const GameState& s = context.state;
  render::FrameSurface& surface = context.FrameSurface;
  for (int i = 0; i < bolts; ++i) {
    if (s.BoltTimer[i] <= 0) continue;
    Int x = s.BossX + trace.x;
    Int y = s.BossY + trace.y;
    surface.Pen.Color(colour::Navy);
    while (OnField(context, x, y)) {
      x -= kStepX;
      y += s.BoltSlope[i];
      surface.Ellipse(x - 1, y - 1, x + 2, y + 2);
    }
  }
}

void CountdownPass(GameState& s, int bolts) {
  for (int i = 0; i < bolts; ++i) s.BoltTimer[i] -= 1;
}

// The boxes overlap: a point in two of them counts twice. The painter beam doubles each hit.
void HitPlayer(GameState& s, Int x, Int y) {
  for (const assets::Box& box : assets::talvek_ship::kHitBoxes) {
    if (box.Contains(x - s.PlayerX, y - s.PlayerY)) s.PlayerDamage += 1 + s.BeamOnPlayer;
  }
}

// Line k starts k rows below the fire base and runs k - 1 rows below its own points, so the
// three lines start one pixel apart and run two apart. Only line 1 is tested against the
// ship, at each point but the last drawn.
void FireLine(Context& context, Int slope, Int x, Int y, int k) {
  render::FrameSurface& surface = context.FrameSurface;
  surface.MoveTo(x, y);
  surface.Pen.Color(colour::White);
  if (context.state.BlinkPhase == 1) surface.Pen.Color(colour::Yellow);
  while (OnField(context, x, y)) {
    if (k == 1) HitPlayer(context.state, x, y);
    x -= kStepX;
    y += slope;
    surface.LineTo(x, y + k - 1);
  }
}

void FirePass(Context& context, assets::Offset fire, int bolts) {
  const GameState& s = context.state;
  for (int i = 0; i < bolts; ++i) {
    if (s.BoltTimer[i] == kCueAt) sound::Cue(context.Form1.MediaPlayer6());
    if (s.BoltTimer[i] > 0 && s.BoltTimer[i] < kCueAt) {
      for (int k = 1; k <= kFireLines; ++k) {
        FireLine(context, s.BoltSlope[i], s.BossX + fire.x, s.BossY + fire.y + k, k);
      }
    }
  }
}

}  // namespace

// Bolts carry their timers and slopes from one level and one game into the next: the fourth
// boss's first three bolts resume where the first boss left them.
void BoltFan(Context& context, int bolts) {
  const Fan* fan = FanOfLevel(context.state.Level);
  if (fan == nullptr) return;
  const assets::BossGeometry& boss = assets::kBosses[fan->level - 1];
  bolts = std::clamp(bolts, 0, kMaxBolts);
  ArmingPass(context, *fan, bolts);
  TracePass(context, boss.boltTrace, bolts);
  CountdownPass(context.state, bolts);
  // The fan is the only damage of its levels' weapons; clearing here also drops a frigate zap
  // collected in the tick that hands over to the boss.
  context.state.PlayerDamage = 0;
  FirePass(context, boss.boltFire, bolts);
}

}  // namespace talvek::battle
