// The talvek: its engine flames, sprite and repairer glow, the controls, movement and bounds.

#include "battle/player.h"

#include <array>
#include <cstddef>

#include "assets/geometry.h"
#include "battle/battle_form.h"
#include "battle/hud.h"
#include "battle/phases.h"
#include "battle/state.h"
#include "game/context.h"

namespace talvek::battle {

namespace {

using platform::Key;
namespace flame = assets::flame;

// The afterburner adds this to every push of the steering keys and to the speed limit.
constexpr int kAfterburnerBonus = 3;
constexpr int kPush = 2;
constexpr int kSpeedLimit = 10;

constexpr int kKeyDelay = 20;
constexpr int kNormalInterval = TForm4::kInterval;
constexpr int kSlowInterval = 100;

// The ship is held inside x 5 to 500 and y 105 to ClientHeight - 250.
constexpr int kLeftBound = 5;
constexpr int kTopBound = 105;
constexpr int kRightBound = 500;
constexpr int kBottomMargin = 250;

struct ModuleRules {
  Int GameState::*cycle;
  Int fullCycle;
  Int cost;
  Int loadBelow;  // the capacitor load must be below this to start the module
};

// Indexed by Module. The guards keep the capacitor load at 100 at most.
constexpr std::array<ModuleRules, 3> kModules{{
    {&GameState::GunCycle, 100, 5, 95},
    {&GameState::RepairerCycle, 25, 10, 91},
    {&GameState::AfterburnerCycle, 50, 10, 91},
}};

const ModuleRules& RulesOf(Module module) {
  return kModules[static_cast<std::size_t>(module)];
}

// ---- Engine flames (phase 9) ---------------------------------------------------------------

void DrawFlames(Context& context, const char* picture, const std::array<assets::Offset, 2>& at) {
  const GameState& s = context.state;
  for (const assets::Offset& offset : at) {
    context.FrameSurface.Draw(s.PlayerX + offset.x, s.PlayerY + offset.y,
                              context.pictures.Get(picture));
  }
}

// Each flame jitters afresh, its vertical offset drawn from the generator before the
// horizontal one.
void DrawAfterburnerFlames(Context& context) {
  const GameState& s = context.state;
  for (const assets::Offset& offset : flame::kBrightAt) {
    const int ry = context.random.Random(flame::kLongJitter + 1);
    const int rx = context.random.Random(flame::kLongJitter + 1);
    context.FrameSurface.Draw(s.PlayerX + offset.x + rx, s.PlayerY + offset.y + ry,
                              context.pictures.Get("Form4.Image7"));
  }
}

// ---- The ship (phase 15) -------------------------------------------------------------------

void DrawShip(Context& context) {
  context.FrameSurface.Draw(context.state.PlayerX, context.state.PlayerY,
                            context.pictures.Get("Form3.Image5"));
}

void DrawRepairerGlow(Context& context) {
  const GameState& s = context.state;
  if (s.RepairerCycle > 0 && s.BlinkPhase == 1) {
    context.FrameSurface.Draw(s.PlayerX, s.PlayerY, context.pictures.Get("Form4.Image5"));
  }
}

void CountDownRepairer(GameState& s) {
  if (s.RepairerCycle > 0) s.RepairerCycle -= 1;
}

// The last tick of a cycle repairs nothing: it has just counted the cycle down to 0.
void RepairArmour(GameState& s) {
  if (s.RepairerCycle > 0 && s.PlayerArmour < kFullArmour) s.PlayerArmour += 1;
}

// ---- Controls (phase 21) -------------------------------------------------------------------

// Each key pushes along the diagonal 45 degrees clockwise from its own direction (y grows
// downwards), so two neighbouring keys together push straight and opposite keys cancel.
struct Push {
  Key key;
  int x;
  int y;
};
constexpr std::array<Push, 4> kSteering{{
    {Key::Left, -1, -1},
    {Key::Right, +1, +1},
    {Key::Down, -1, +1},
    {Key::Up, +1, -1},
}};

void Steer(Context& context, int bonus) {
  GameState& s = context.state;
  for (const Push& push : kSteering) {
    if (!context.host.KeyDown(push.key)) continue;
    s.PlayerVelX += push.x * (kPush + bonus);
    s.PlayerVelY += push.y * (kPush + bonus);
  }
}

// Only the guns started by their key count towards the accuracy, and only in the boss fight.
void GunsKey(Context& context) {
  GameState& s = context.state;
  if (!context.host.KeyDown(Key::F1)) return;
  if (StartModule(s, Module::Guns) && s.FrigatesLeft == 0) s.ShotsFired += 2;
}

void ModuleKey(Context& context, Key key, Module module) {
  if (context.host.KeyDown(key)) StartModule(context.state, module);
}

// F4 is not even read while its delay runs.
void MusicKey(Context& context) {
  GameState& s = context.state;
  if (s.MusicKeyDelay != 0) return;
  if (context.host.KeyDown(Key::F4)) {
    s.MusicSwitch = -s.MusicSwitch;
    s.MusicKeyDelay = kKeyDelay;
    game::ShowSwitch(context, s.MusicSwitch == 1 ? game::kMusicOnText : game::kMusicOffText);
  }
}

// F5 is read in every tick, delay or not. The new interval takes effect from the next tick.
void SpeedKey(Context& context) {
  GameState& s = context.state;
  platform::Timer& timer = context.Form4.Timer1;
  const bool held = context.host.KeyDown(Key::F5);
  if (s.SpeedKeyDelay != 0 || !held) return;
  if (timer.Interval() == kSlowInterval) {
    timer.Interval(kNormalInterval);
    s.SpeedKeyDelay = kKeyDelay;
    game::ShowSwitch(context, game::kNormalSpeedText);
  } else if (timer.Interval() == kNormalInterval) {
    timer.Interval(kSlowInterval);
    s.SpeedKeyDelay = kKeyDelay;
    game::ShowSwitch(context, game::kSlowSpeedText);
  }
}

void CountDownKeyDelays(GameState& s) {
  if (s.MusicKeyDelay > 0) s.MusicKeyDelay -= 1;
  if (s.SpeedKeyDelay > 0) s.SpeedKeyDelay -= 1;
}

// ---- Movement (phase 22) and bounds (phase 24) ---------------------------------------------

void LimitVelocity(Int& velocity, int bonus) {
  if (velocity > kSpeedLimit + bonus) velocity = kSpeedLimit + bonus;
  if (velocity < -kSpeedLimit - bonus) velocity = -kSpeedLimit - bonus;
}

void Move(GameState& s) {
  s.PlayerX += s.PlayerVelX;
  s.PlayerY += s.PlayerVelY;
}

void Friction(Int& velocity) {
  if (velocity > 0) velocity -= 1;
  if (velocity < 0) velocity += 1;
}

}  // namespace

bool StartModule(GameState& s, Module module) {
  const ModuleRules& rules = RulesOf(module);
  Int& cycle = s.*rules.cycle;
  const bool ready = cycle < 1 && s.CapacitorLoad < rules.loadBelow;
  if (!ready) return false;
  cycle = rules.fullCycle;
  s.CapacitorLoad += rules.cost;
  return true;
}

void ClickModuleIcon(Context& context, render::Point at) {
  for (Module module : {Module::Guns, Module::Repairer, Module::Afterburner}) {
    const assets::Box box = hud::ModuleBox(static_cast<int>(module), context.Form4.ClientHeight());
    if (box.Contains(at.x, at.y)) StartModule(context.state, module);
  }
}

// Sees BlinkPhase and AfterburnerCycle before this tick's counters change them, so the flames
// blink opposite to every other blinking element of the frame.
void EngineFlames(Context& context) {
  const GameState& s = context.state;
  if (s.BlinkPhase == 0 && s.AfterburnerCycle == 0) {
    DrawFlames(context, "Form4.Image4", flame::kDimAt);
  } else if (s.BlinkPhase == 1) {
    DrawFlames(context, "Form4.Image3", flame::kBrightAt);
  } else if (s.BlinkPhase == 0 && s.AfterburnerCycle > 0) {
    DrawAfterburnerFlames(context);
  }
}

// Drawn at the position the previous tick left; the ship moves later in the tick.
void PlayerShip(Context& context) {
  DrawShip(context);
  DrawRepairerGlow(context);
  CountDownRepairer(context.state);
  RepairArmour(context.state);
}

int AfterburnerBonus(const Context& context) {
  return context.state.AfterburnerCycle > 0 ? kAfterburnerBonus : 0;
}

// Keys are read in the order left, right, down, up, F1 to F5. A gun cycle started here fires
// its first missile later in this tick; the repairer and the afterburner act from the next.
void Controls(Context& context, int bonus) {
  Steer(context, bonus);
  GunsKey(context);
  ModuleKey(context, Key::F2, Module::Repairer);
  ModuleKey(context, Key::F3, Module::Afterburner);
  MusicKey(context);
  SpeedKey(context);
  CountDownKeyDelays(context.state);
}

void MovePlayer(Context& context, int bonus) {
  GameState& s = context.state;
  LimitVelocity(s.PlayerVelX, bonus);
  LimitVelocity(s.PlayerVelY, bonus);
  Move(s);
  Friction(s.PlayerVelX);
  Friction(s.PlayerVelY);
}

// On a window lower than 355 rows both vertical bounds apply and the bottom one wins.
void PlayerBounds(Context& context) {
  GameState& s = context.state;
  if (s.PlayerX < kLeftBound) {
    s.PlayerX = kLeftBound;
    s.PlayerVelX = 0;
  }
  if (s.PlayerY < kTopBound) {
    s.PlayerY = kTopBound;
    s.PlayerVelY = 0;
  }
  if (s.PlayerX > kRightBound) {
    s.PlayerX = kRightBound;
    s.PlayerVelX = 0;
  }
  if (s.PlayerY > context.Form4.ClientHeight() - kBottomMargin) {
    s.PlayerY = context.Form4.ClientHeight() - kBottomMargin;
    s.PlayerVelY = 0;
  }
}

}  // namespace talvek::battle
