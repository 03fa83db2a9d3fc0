#include "battle/tick.h"

#include "battle/phases.h"
#include "battle/state.h"
#include "game/context.h"
#include "game/frame_cycle.h"

namespace talvek::battle {

void Tick(Context& game) {
  auto& form = game.Form4;
  const GameState& s = game.state;

  form.StretchClickTarget();
  KillClock(game);
  EarlyRepairerFlag(game);
  game::BeginFrame(game, form);
  Music(game);

  // Each condition is read as the phase begins: the approach wave can end the wave in
  // phase 13, and the later phases of that tick already run as the boss fight.
  game::Guarded(game, [&] {
    ClearPlayfield(game);
    Backdrop(game);
    if (s.KillClock < 3000 && s.Level == 2 && InBossFight(s)) KillClockBar(game);
    EngineFlames(game);
    Counters(game);
    Dust(game);
    if (InBossFight(s)) BossSprite(game);
    if (InApproachWave(s)) ApproachWave(game);
    if (s.BoostRing > 0 && s.BoostRing < 500) BoostRing(game);
    PlayerShip(game);
    BlackBands(game);
    SmallTitleLogo(game);
    Cans(game);
    LowerHud(game);
    if (InBossFight(s)) BossMovement(game);
    const int bonus = AfterburnerBonus(game);
    Controls(game, bonus);
    MovePlayer(game, bonus);
    Missiles(game);
    PlayerBounds(game);
    if (InBossFight(s)) BossHits(game);
    if (InApproachWave(s)) FrigateHits(game);
    HitBlasts(game);
    if (InBossFight(s)) BossDamage(game);
    if (InBossFight(s)) BossWeapons(game);
    PlayerDamage(game);
    Asteroid(game);
    Numbers(game);
    PlayerShieldRegeneration(game);
    if (InBossFight(s)) BossCaption(game);
    ScoreText(game);
  });

  game::EndFrame(game, form);
}

void KillClock(Context& game) {
  GameState& s = game.state;
  if (s.Level == 2 && s.FrigatesLeft == 0) s.KillClock += 1;
}

void EarlyRepairerFlag(Context& game) {
  GameState& s = game.state;
  if (s.RepairerCycle > 0 && s.Level < 3) s.RepairerUsedEarly = 1;
}

// Play rewinds a finished channel, so the battle music loops; Stop keeps its position, so
// switching the music back on resumes it where it stopped.
void Music(Context& game) {
  if (game.state.MusicSwitch == 1) game.Form1.MediaPlayer9().Play();
  if (game.state.MusicSwitch == -1) game.Form1.MediaPlayer9().Stop();
}

void ClearPlayfield(Context& game) {
  game::ClearRows(game, game.Form4, 99, game.Form4.ClientHeight() - 99);
}

void Counters(Context& game) {
  GameState& s = game.state;
  s.TickPhase += 1;
  if (s.TickPhase > 20) s.TickPhase = 0;
  if (s.TickPhase == 5 && s.CapacitorLoad > 0) s.CapacitorLoad -= 1;
  if (s.AfterburnerCycle > 0) s.AfterburnerCycle -= 1;
  s.BlinkPhase += 1;
  if (s.BlinkPhase == 2) s.BlinkPhase = 0;
  if (s.TickPhase == 5 && s.BossShield < s.BossShieldMax) s.BossShield += 1;
}

void BossWeapons(Context& game) {
  switch (game.state.Level) {
    case 1:
      Beam(game);
      BoltFan(game, 3);
      break;
    case 2:
      Web(game);
      Drones(game, 5);
      break;
    case 3:
      Bombardment(game, 6);
      break;
    case 4:
      Beam(game);
      Web(game);
      BoltFan(game, 6);
      break;
    case 5:
      Web(game);
      Drones(game, 3);
      Bombardment(game, 5);
      break;
    default:
      break;
  }
}

}  // namespace talvek::battle
