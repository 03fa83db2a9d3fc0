// The boss's drift and its two line weapons, the painter beam and the web.

#include <array>

#include "assets/geometry.h"
#include "battle/phases.h"
#include "battle/state.h"
#include "game/context.h"
#include "render/colour.h"
#include "sound/channels.h"

namespace talvek::battle {

namespace {

namespace colour = render::colour;

// The box the boss drifts in; the bounds are tested after the move, so the boss may pass one
// by a pixel before it turns. A window narrower than 1200 or lower than 750 puts the start
// position (700, 150) outside the box, and the boss then jitters about it.
constexpr Int kDriftLeft = 500;
constexpr Int kDriftRightMargin = 500;
constexpr Int kDriftTop = 100;
constexpr Int kDriftBottomMargin = 600;

// ---- Drift ----------------------------------------------------------------------------------

void StepBoss(GameState& s) {
  s.BossX += s.BossStepX;
  s.BossY += s.BossStepY;
}

void BounceAcross(Context& context) {
  GameState& s = context.state;
  if (s.BossX < kDriftLeft || s.BossX > context.Form4.ClientWidth() - kDriftRightMargin) {
    s.BossStepX = -s.BossStepX;
  }
}

void BounceDown(Context& context) {
  GameState& s = context.state;
  if (s.BossY < kDriftTop || s.BossY > context.Form4.ClientHeight() - kDriftBottomMargin) {
    s.BossStepY = -s.BossStepY;
  }
}

// ---- Line weapons -----------------------------------------------------------------------------

using Channel = platform::MediaPlayer& (game::SoundChannels::*)();
using GunPoint = assets::Offset assets::BossGeometry::*;

// Where the timer counts down: the beams and the level-2 web before the restart test, the
// webs of levels 4 and 5 after the line is drawn. Either way a line with on-time R is on for
// R ticks and then off until its timer passes the restart threshold.
enum class Countdown { First, Last };

enum class Effect {
  PaintPlayer,    // marks the ship: bolt and drone hits cost double this tick
  HalveVelocity,  // acts after this tick's movement, so it slows the ship from the next tick
};

struct LineWeapon {
  Int level;
  Int GameState::*timer;
  Int resetBelow;  // the timer restarts when it is below this
  Channel cue;
  GunPoint gun;
  render::Colour pen;       // on ticks with BlinkPhase 0
  render::Colour blinkPen;  // on ticks with BlinkPhase 1
  Effect effect;
  Countdown countdown;
  bool clearsPaintFirst;  // the level-2 web clears BeamOnPlayer before anything else
};

using Boss = assets::BossGeometry;

constexpr std::array<LineWeapon, 2> kBeams{{
    {1, &GameState::BeamTimer, -100, &game::SoundChannels::MediaPlayer3, &Boss::beam,
     colour::Maroon, colour::Red, Effect::PaintPlayer, Countdown::First, false},
    {4, &GameState::BeamTimer, -200, &game::SoundChannels::MediaPlayer3, &Boss::beam,
     colour::Maroon, colour::Red, Effect::PaintPlayer, Countdown::First, false},
}};

// The level-5 web sounds like the painter beam; the webs of levels 2 and 4 have their own cue.
constexpr std::array<LineWeapon, 3> kWebs{{
    {2, &GameState::BeamTimer, -100, &game::SoundChannels::MediaPlayer7, &Boss::web, colour::Teal,
     colour::Blue, Effect::HalveVelocity, Countdown::First, true},
    {4, &GameState::WebTimer, -150, &game::SoundChannels::MediaPlayer7, &Boss::web, colour::Blue,
     colour::Teal, Effect::HalveVelocity, Countdown::Last, false},
    {5, &GameState::WebTimer, -150, &game::SoundChannels::MediaPlayer3, &Boss::web, colour::Blue,
     colour::Teal, Effect::HalveVelocity, Countdown::Last, false},
}};

template <std::size_t N>
const LineWeapon* OfLevel(const std::array<LineWeapon, N>& weapons, Int level) {
  for (const LineWeapon& w : weapons) {
    if (w.level == level) return &w;
  }
  return nullptr;
}

void CountDown(Context& context, const LineWeapon& w) {
  context.state.*w.timer -= 1;
}

// A spent timer restarts with an on-time of 50 to 99 ticks, and the line's sound starts.
void RestartIfSpent(Context& context, const LineWeapon& w) {
  Int& timer = context.state.*w.timer;
  if (timer < w.resetBelow) {
    timer = context.random.Random(50) + 50;
    sound::Cue((context.Form1.*w.cue)());
  }
}

void DrawLine(Context& context, const LineWeapon& w) {
  const GameState& s = context.state;
  render::FrameSurface& surface = context.FrameSurface;
  const assets::Offset gun = assets::kBosses[s.Level - 1].*w.gun;
  surface.Pen.Color(w.pen);
  surface.MoveTo(s.BossX + gun.x, s.BossY + gun.y);
  if (s.BlinkPhase == 1) surface.Pen.Color(w.blinkPen);
  surface.LineTo(s.PlayerX + assets::talvek_ship::kCentre.x,
                 s.PlayerY + assets::talvek_ship::kCentre.y);
}

// Halving truncates towards zero, so a ship without thrust comes to a stop.
void ApplyEffect(GameState& s, const LineWeapon& w) {
  switch (w.effect) {
    case Effect::PaintPlayer:
      s.BeamOnPlayer = 1;
      break;
    case Effect::HalveVelocity:
      s.PlayerVelX = s.PlayerVelX / 2;
      s.PlayerVelY = s.PlayerVelY / 2;
      break;
  }
}

void LineIfOn(Context& context, const LineWeapon& w) {
  if (context.state.*w.timer > 0) {
    DrawLine(context, w);
    ApplyEffect(context.state, w);
  }
}

void RunLineWeapon(Context& context, const LineWeapon* w) {
  if (w == nullptr) return;
  if (w->clearsPaintFirst) context.state.BeamOnPlayer = 0;
  if (w->countdown == Countdown::First) CountDown(context, *w);
  RestartIfSpent(context, *w);
  LineIfOn(context, *w);
  if (w->countdown == Countdown::Last) CountDown(context, *w);
}

}  // namespace

// Runs after the boss's picture of this tick is drawn: the picture shows the old position,
// while this tick's hit boxes and gun points use the new one.
void BossMovement(Context& context) {
  StepBoss(context.state);
  BounceAcross(context);
  BounceDown(context);
}

// The weapons run after the ship has moved and been held in bounds, so the lines end at the
// ship's new position.
void Beam(Context& context) {
  RunLineWeapon(context, OfLevel(kBeams, context.state.Level));
}

void Web(Context& context) {
  RunLineWeapon(context, OfLevel(kWebs, context.state.Level));
}

}  // namespace talvek::battle
