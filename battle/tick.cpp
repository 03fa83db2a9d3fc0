#include "battle/tick.h"

#include "battle/phases.h"
#include "battle/state.h"
#include "game/context.h"
#include "game/frame_cycle.h"

namespace talvek::battle {

void Tick(Context& context) {
  auto& form = context.Form4;
  const GameState& s = context.state;

  form.StretchClickTarget();
  KillClock(context);
  EarlyRepairerFlag(context);
  game::BeginFrame(context, form);
  Music(context);

  // Each condition is read as the phase begins: the approach wave can end the wave in
  // phase 13, and the later phases of that tick already run as the boss fight.
  game::Guarded(context, [&] {
    ClearPlayfield(context);
    Backdrop(context);
    if (s.KillClock < kKillClockLimit && s.Level == 2 && InBossFight(s)) KillClockBar(context);
    EngineFlames(context);
    Counters(context);
    Dust(context);
    if (InBossFight(s)) BossSprite(context);
    if (InApproachWave(s)) ApproachWave(context);
    if (s.BoostRing > 0 && s.BoostRing < 500) BoostRing(context);
    PlayerShip(context);
    BlackBands(context);
    SmallTitleLogo(context);
    Cans(context);
    LowerHud(context);
    if (InBossFight(s)) BossMovement(context);
    const int bonus = AfterburnerBonus(context);
    Controls(context, bonus);
    MovePlayer(context, bonus);
    Missiles(context);
    PlayerBounds(context);
    if (InBossFight(s)) BossHits(context);
    if (InApproachWave(s)) FrigateHits(context);
    HitBlasts(context);
    if (InBossFight(s)) BossDamage(context);
    if (InBossFight(s)) BossWeapons(context);
    PlayerDamage(context);
    Asteroid(context);
    Numbers(context);
    PlayerShieldRegeneration(context);
    if (InBossFight(s)) BossCaption(context);
    ScoreText(context);
  });

  game::EndFrame(context, form);
}

void KillClock(Context& context) {
  GameState& s = context.state;
  if (s.Level == 2 && s.FrigatesLeft == 0) s.KillClock += 1;
}

void EarlyRepairerFlag(Context& context) {
  GameState& s = context.state;
  if (s.RepairerCycle > 0 && s.Level < 3) s.RepairerUsedEarly = 1;
}

// Play rewinds a finished channel, so the battle music loops; Stop keeps its position, so
// switching the music back on resumes it where it stopped.
void Music(Context& context) {
  if (context.state.MusicSwitch == 1) context.Form1.MediaPlayer9().Play();
  if (context.state.MusicSwitch == -1) context.Form1.MediaPlayer9().Stop();
}

void ClearPlayfield(Context& context) {
  // One row into each band, which the bands cover again later in the tick.
  game::ClearRows(context, context.Form4, kBandDepth - 1,
                  context.Form4.ClientHeight() - (kBandDepth - 1));
}

void Counters(Context& context) {
  GameState& s = context.state;
  s.TickPhase += 1;
  if (s.TickPhase > 20) s.TickPhase = 0;
  if (s.TickPhase == 5 && s.CapacitorLoad > 0) s.CapacitorLoad -= 1;
  if (s.AfterburnerCycle > 0) s.AfterburnerCycle -= 1;
  s.BlinkPhase += 1;
  if (s.BlinkPhase == 2) s.BlinkPhase = 0;
  if (s.TickPhase == 5 && s.BossShield < s.BossShieldMax) s.BossShield += 1;
}

void BossWeapons(Context& context) {
  switch (context.state.Level) {
    case 1:
      Beam(context);
      BoltFan(context, 3);
      break;
    case 2:
      Web(context);
      Drones(context, 5);
      break;
    case 3:
      Bombardment(context, 6);
      break;
    case 4:
      Beam(context);
      Web(context);
      BoltFan(context, 6);
      break;
    case 5:
      Web(context);
      Drones(context, 3);
      Bombardment(context, 5);
      break;
    default:
      break;
  }
}

}  // namespace talvek::battle
