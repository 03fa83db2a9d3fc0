#include "app/resets.h"

#include "app/application.h"
#include "app/texts.h"
#include "battle/scenery.h"
#include "intro/intro.h"

namespace talvek::app {

namespace {

using battle::GameState;

// A new game's dust lies anywhere in the first 2400 columns, more than a full-HD window is
// wide: what lies past the right edge drifts in during the first seconds of the battle.
constexpr int kDustSpread = 2400;

// The talvek starts in the left part of the area it may fly in (x 5 to 500), low in the
// playfield.
constexpr int kPlayerStartX = 100;
constexpr int kPlayerStartY = 600;

// The boss warps in near the top-left corner of the box it drifts in, when the window is at
// least 1200 x 750; on a smaller one the start lies outside the box and the boss jitters there.
constexpr int kBossStartX = 700;
constexpr int kBossStartY = 150;

// Achievements 1 to 12 are earned again in every game from the title; Great Accuracy, Killing
// Time and Rep Free (13 to 15) stay earned over a new Start, and only a retry clears them.
constexpr std::size_t kAchievementsOfAStart = 12;

// The dust lies over the first columns, in rows chosen by the battle screen's width, as the
// dust that drifts off respawns.
void ScatterDust(Application& application) {
  GameState& s = application.state;
  for (std::size_t i = 0; i < s.DustX.size(); ++i) {
    s.DustX[i] = application.random.Random(kDustSpread);
    s.DustY[i] = battle::DustRow(application);
  }
}

void ScatterStreaks(Application& application) {
  GameState& s = application.state;
  const int width = application.Form2.ClientWidth();
  for (std::size_t i = 0; i < s.StreakX.size(); ++i) {
    s.StreakX[i] = application.random.Random(width);
    s.StreakSpeed[i] = application.random.Random(10) + 1;
  }
}

void GatherExhaust(Application& application) {
  for (std::size_t i = 0; i < application.state.ExhaustX.size(); ++i)
    intro::SpawnExhaustParticle(application, i);
}

void PlacePlayer(GameState& s) {
  s.PlayerX = kPlayerStartX;
  s.PlayerY = kPlayerStartY;
}

void PlaceBoss(GameState& s) {
  s.BossX = kBossStartX;
  s.BossY = kBossStartY;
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
  s.PlayerShield = battle::kFullShield;
  s.PlayerArmour = battle::kFullArmour;
  s.PlayerStructure = battle::kFullStructure;
}

// Whether a reset that restarts the title music plays it for the screen that follows or only
// rewinds it.
enum class TitleMusic { Play, Rewind };

void RestartTitleMusic(Application& application, TitleMusic titleMusic) {
  application.Form1.MediaPlayer1().Rewind();
  if (titleMusic == TitleMusic::Play) application.Form1.MediaPlayer1().Play();
}

// What every reset sets for the start of a battle: the ships at their start positions, the
// backdrop rewound, the intro's streaks and exhaust scattered anew, no drones, no bombs. The
// generator's draws keep the order of the resets' own lists: dust, streaks, exhaust, cans.
void ReturnToLevelStart(Application& application) {
  GameState& s = application.state;
  PlacePlayer(s);
  s.BossStepX = 1;
  s.BossStepY = 1;
  PlaceBoss(s);
  s.BackdropX = 1;
  ScatterStreaks(application);
  GatherExhaust(application);
  GroundDrones(s);
  ClearBombardment(s);
}

void Retry(Application& application, TitleMusic titleMusic) {
  GameState& s = application.state;
  s.Level = 1;
  RestartTitleMusic(application, titleMusic);
  ReturnToLevelStart(application);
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

void NextLevel(Application& application, TitleMusic titleMusic) {
  GameState& s = application.state;
  ReturnToLevelStart(application);
  if (s.Level >= 2 && s.Level <= battle::kLastLevel) EnterLevelBoss(s, s.Level);
  // After the last level a new game begins at level 1; the badges of the finished game stay.
  if (s.Level == battle::kLastLevel + 1) {
    RestartTitleMusic(application, titleMusic);
    s.Level = 1;
    s.ShotsHit = 0;
    s.ShotsFired = 0;
    s.Score = 0;
    RepairPlayer(s);
    s.CapacitorLoad = 0;
    EnterLevelBoss(s, 1);
  }
  s.CreditsTop = 0;
  if (s.PlayerShield < battle::kFullShield) s.PlayerShield = battle::kFullShield;
  s.CapacitorLoad = 0;
  s.FrigatesLeft = 2 * s.Level + 10;
  s.BoostRing = 0;
}

}  // namespace

void StartReset(Application& application) {
  GameState& s = application.state;
  for (std::size_t i = 0; i < kAchievementsOfAStart; ++i) s.Achievements[i] = 0;
  ScatterDust(application);
  ReturnToLevelStart(application);
  for (std::size_t i = 0; i < s.CreditLines.size(); ++i) s.CreditLines[i] = kCreditLines[i];
  s.CreditsTop = application.Form2.ClientHeight();
  s.BlueCanTimer = application.random.Random(2000) + 1;
  s.RedCanTimer = application.random.Random(2000) + 1;
}

void RetryReset(Application& application) {
  Retry(application, TitleMusic::Play);
}

void NextLevelReset(Application& application) {
  NextLevel(application, TitleMusic::Play);
}

void RetryResetForTitle(Application& application) {
  Retry(application, TitleMusic::Rewind);
}

void NextLevelResetForTitle(Application& application) {
  NextLevel(application, TitleMusic::Rewind);
}

}  // namespace talvek::app
