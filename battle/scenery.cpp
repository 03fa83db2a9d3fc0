// The scrolling backdrop, the dust, the black bands, the cans and the asteroid. Only the cans
// touch the game: the rest is scenery that no ship or shot meets.

#include "battle/scenery.h"

#include <cstddef>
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

constexpr int kBackdropTop = assets::backdrop::kTop;

constexpr int kDustStep = 3;
// The first row below the top band, and as many rows kept clear at the far end of the range.
constexpr int kDustRowMargin = kBandDepth + 1;

// A can enters when its count falls below kCanEntryCount, and the count restarts at 2000 to
// 2999, so cans of one colour come 2101 to 3100 ticks apart.
constexpr int kCanEntryCount = -100;
constexpr int kCanStep = 5;
constexpr int kCanGoneX = -100;
constexpr int kCanBoost = 25;
// The ship picks a can up when the can lies strictly within this distance of its pickup point
// on both axes; the point sits at this offset from the ship's top-left corner.
constexpr int kPickupReach = 50;
constexpr assets::Offset kPickupPoint{85, 53};

// The asteroid floats this far above the bottom edge, raised by `AsteroidLift`; once it is past
// the left edge it waits 5000 to 9999 pixels off to the right.
constexpr int kAsteroidBase = 320;
constexpr int kAsteroidStep = 10;
constexpr int kAsteroidGoneX = -300;

using render::Line;

// ---- Dust ---------------------------------------------------------------------------------

// A respawned particle is drawn at x = ClientWidth first, just outside the window.
void RespawnDust(Context& context, std::size_t i) {
  GameState& s = context.state;
  s.DustX[i] = context.Form4.ClientWidth();
  s.DustY[i] = DustRow(context);
}

// Drawn where it stood before this tick's move.
void DustParticle(Context& context, std::size_t i) {
  GameState& s = context.state;
  context.FrameSurface.Ellipse(s.DustX[i], s.DustY[i], s.DustX[i] + 2, s.DustY[i] + 2);
  s.DustX[i] -= kDustStep;
  if (s.DustX[i] < 0) RespawnDust(context, i);
}

// ---- Cans ---------------------------------------------------------------------------------

struct Can {
  Int& x;
  Int& y;
  Int& timer;
  std::string_view picture;
};

Can RedCan(GameState& s) {
  return {s.RedCanX, s.RedCanY, s.RedCanTimer, "Form4.Image19"};
}
Can BlueCan(GameState& s) {
  return {s.BlueCanX, s.BlueCanY, s.BlueCanTimer, "Form4.Image20"};
}

// A new entry moves a can still on its way back to the right edge: one can per colour at most.
void CanEntry(Context& context, const Can& can) {
  if (can.timer < kCanEntryCount) {
    can.timer = context.random.Random(1000) + 2000;
    can.x = context.Form4.ClientWidth();
    can.y = context.random.Random(context.Form4.ClientHeight() - 300) + 150;
  }
}

// A can at x = 0 or left of it is gone: neither drawn nor moved.
void CanDrift(Context& context, const Can& can) {
  if (can.x > 0) {
    context.FrameSurface.Draw(can.x, can.y, context.pictures.Get(can.picture));
    can.x -= kCanStep;
  }
}

// Judged on the can's position after this tick's move. A gone can (x = -100) is never in
// reach, since the ship is kept at x 5 or more.
bool InPickupReach(const GameState& s, const Can& can) {
  const int px = s.PlayerX + kPickupPoint.x;
  const int py = s.PlayerY + kPickupPoint.y;
  return px - kPickupReach < can.x && can.x < px + kPickupReach && py - kPickupReach < can.y &&
         can.y < py + kPickupReach;
}

void BluePickup(Context& context) {
  GameState& s = context.state;
  if (!InPickupReach(s, BlueCan(s))) return;
  s.BlueCanX = kCanGoneX;
  s.PlayerShield += kCanBoost;
  if (s.PlayerShield > kFullShield) s.PlayerShield = kFullShield;
  sound::Cue(context.Form1.MediaPlayer10());
  s.Achievements[9] += 1;
}

void RedPickup(Context& context) {
  GameState& s = context.state;
  if (!InPickupReach(s, RedCan(s))) return;
  s.RedCanX = kCanGoneX;
  s.CapacitorLoad -= kCanBoost;
  if (s.CapacitorLoad < 0) s.CapacitorLoad = 0;
  sound::Cue(context.Form1.MediaPlayer10());
  s.Achievements[8] += 1;
}

// Every tick, whether a can is on its way or not.
void CanTimers(GameState& s) {
  s.BlueCanTimer -= 1;
  s.RedCanTimer -= 1;
}

// ---- Asteroid -----------------------------------------------------------------------------

void AsteroidRespawn(Context& context) {
  GameState& s = context.state;
  if (s.AsteroidX < kAsteroidGoneX) {
    s.AsteroidX = context.random.Random(5000) + 5000;
    s.AsteroidLift = context.random.Random(300) + 50;
  }
}

}  // namespace

Int DustRow(Context& context) {
  return context.random.Random(context.Form4.ClientWidth() - 2 * kDustRowMargin) + kDustRowMargin;
}

// The backdrop has no wrap: once it has scrolled past its right end, the cleared black
// playfield shows beyond it.
void Backdrop(Context& context) {
  GameState& s = context.state;
  context.FrameSurface.Draw(-s.BackdropX, kBackdropTop, context.pictures.Get(kBackdrop));
  s.BackdropX += 1;
}

// The brush is still the frame's default white solid one here, so every particle is a filled
// white 2 x 2 dot.
void Dust(Context& context) {
  context.FrameSurface.Pen.Color(colour::White);
  for (std::size_t i = 0; i < context.state.DustX.size(); ++i) DustParticle(context, i);
}

// Covers everything drawn so far in the top 101 and the bottom 100 rows; what comes later
// (display, cans, shots, explosions, asteroid) shows on the bands.
void BlackBands(Context& context) {
  FrameSurface& surface = context.FrameSurface;
  const int w = context.Form4.ClientWidth();
  const int h = context.Form4.ClientHeight();
  surface.Pen.Color(colour::Black);
  for (int i = 0; i <= kBandDepth; ++i) {
    Line(surface, 0, i, w, i);
    Line(surface, 0, h - i, w, h - i);
  }
}

// The ship picks cans up at the position the previous tick left it; both cans can go in one
// tick, and the achievement counters count every pickup.
void Cans(Context& context) {
  GameState& s = context.state;
  CanEntry(context, RedCan(s));
  CanDrift(context, RedCan(s));
  CanEntry(context, BlueCan(s));
  CanDrift(context, BlueCan(s));
  BluePickup(context);
  RedPickup(context);
  CanTimers(s);
}

// Drawn over ships, shots and explosions, under the display's texts.
void Asteroid(Context& context) {
  GameState& s = context.state;
  context.FrameSurface.Draw(s.AsteroidX,
                            context.Form4.ClientHeight() - kAsteroidBase - s.AsteroidLift,
                            context.pictures.Get("Form4.Image21"));
  s.AsteroidX -= kAsteroidStep;
  AsteroidRespawn(context);
}

}  // namespace talvek::battle
