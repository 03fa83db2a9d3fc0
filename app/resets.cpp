#include "app/resets.h"

#include "app/game.h"
#include "app/texts.h"

namespace talvek::app {

namespace {

using battle::GameState;

// The dust lies over the battle screen's width, in rows chosen by its width too, as the dust
// that drifts off respawns.
void ScatterDust(Game& game) {
  GameState& s = game.state;
  const int width = game.Form4.ClientWidth();
  for (std::size_t i = 0; i < s.DustX.size(); ++i) {
    s.DustX[i] = game.random.Random(2400);
    s.DustY[i] = game.random.Random(width - 202) + 101;
  }
}

void ScatterStreaks(Game& game) {
  GameState& s = game.state;
  const int width = game.Form2.ClientWidth();
  for (std::size_t i = 0; i < s.StreakX.size(); ++i) {
    s.StreakX[i] = game.random.Random(width);
    s.StreakSpeed[i] = game.random.Random(10) + 1;
  }
}

void GatherExhaust(Game& game) {
  GameState& s = game.state;
  for (std::size_t i = 0; i < s.ExhaustX.size(); ++i) {
    s.ExhaustX[i] = 219;
    s.ExhaustY[i] = 114;
    s.ExhaustSpeed[i] = game.random.Random(20) + 10;
    s.ExhaustAge[i] = 0;
  }
}

void PlacePlayer(GameState& s) {
  s.PlayerX = 100;
  s.PlayerY = 600;
}

void PlaceBoss(GameState& s) {
  s.BossX = 700;
  s.BossY = 150;
}

void GroundDrones(GameState& s) {
  s.DroneActive.fill(0);
}

void ClearBombardment(GameState& s) {
  s.BombX.fill(0);
  s.BombY.fill(0);
  s.BombFuse.fill(0);
  s.BombBlastX.fill(0);
  s.BombBlastY.fill(0);
  s.BombBlastFrame.fill(0);
}

void EnterLevelBoss(GameState& s, int level) {
  const LevelRow& row = kLevelTable[level - 1];
  s.BossShieldMax = row.BossShieldMax;
  s.BossShield = row.BossShield;
  s.BossArmour = row.BossArmour;
  s.BossStructure = row.BossStructure;
}

void RepairPlayer(GameState& s) {
  s.PlayerShield = 100;
  s.PlayerArmour = 250;
  s.PlayerStructure = 50;
}

// Whether a reset that restarts the title music plays it for the screen that follows or only
// rewinds it.
enum class TitleMusic { Play, Rewind };

void RestartTitleMusic(Game& game, TitleMusic titleMusic) {
  game.Form1.MediaPlayer1().Rewind();
  if (titleMusic == TitleMusic::Play) game.Form1.MediaPlayer1().Play();
}

// What every reset sets for the start of a battle: the ships at their start positions, the
// backdrop rewound, the intro's streaks and exhaust scattered anew, no drones, no bombs. The
// generator's draws keep the order of the resets' own lists: dust, streaks, exhaust, cans.
void ReturnToLevelStart(Game& game) {
  GameState& s = game.state;
  PlacePlayer(s);
  s.BossStepX = 1;
  s.BossStepY = 1;
  PlaceBoss(s);
  s.BackdropX = 1;
  ScatterStreaks(game);
  GatherExhaust(game);
  GroundDrones(s);
  ClearBombardment(s);
}

void Retry(Game& game, TitleMusic titleMusic) {
  GameState& s = game.state;
  s.Level = 1;
  RestartTitleMusic(game, titleMusic);
  ReturnToLevelStart(game);
  s.Score = 0;
  RepairPlayer(s);
  s.CapacitorLoad = 0;
  EnterLevelBoss(s, 1);
  s.ShotsHit = 0;
  s.ShotsFired = 0;
  s.CreditsTop = 0;
  s.FrigatesLeft = 5 * s.Level + 15;
  s.Achievements.fill(0);
  s.RepairerUsedEarly = 0;
  s.KillClock = 0;
}

void NextLevel(Game& game, TitleMusic titleMusic) {
  GameState& s = game.state;
  ReturnToLevelStart(game);
  if (s.Level >= 2 && s.Level <= 5) EnterLevelBoss(s, s.Level);
  // After the last level a new game begins at level 1; the badges of the finished game stay.
  if (s.Level == 6) {
    RestartTitleMusic(game, titleMusic);
    s.Level = 1;
    s.ShotsHit = 0;
    s.ShotsFired = 0;
    s.Score = 0;
    RepairPlayer(s);
    s.CapacitorLoad = 0;
    EnterLevelBoss(s, 1);
  }
  s.CreditsTop = 0;
  if (s.PlayerShield < 100) s.PlayerShield = 100;
  s.CapacitorLoad = 0;
  s.FrigatesLeft = 2 * s.Level + 10;
  s.BoostRing = 0;
}

}  // namespace

void StartReset(Game& game) {
  GameState& s = game.state;
  for (int i = 0; i < 12; ++i) s.Achievements[i] = 0;
  ScatterDust(game);
  ReturnToLevelStart(game);
  for (std::size_t i = 0; i < s.CreditLines.size(); ++i) s.CreditLines[i] = kCreditLines[i];
  s.CreditsTop = game.Form2.ClientHeight();
  s.BlueCanTimer = game.random.Random(2000) + 1;
  s.RedCanTimer = game.random.Random(2000) + 1;
}

void RetryReset(Game& game) {
  Retry(game, TitleMusic::Play);
}

void NextLevelReset(Game& game) {
  NextLevel(game, TitleMusic::Play);
}

void RetryResetForTitle(Game& game) {
  Retry(game, TitleMusic::Rewind);
}

void NextLevelResetForTitle(Game& game) {
  NextLevel(game, TitleMusic::Rewind);
}

}  // namespace talvek::app
