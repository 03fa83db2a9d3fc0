#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace talvek::battle {

using Int = std::int32_t;

// The player's ship whole, as a new game starts it: the shield regenerates and cans restore it
// up to kFullShield, the repairer mends the armour up to kFullArmour, and the structure is only
// ever lost.
inline constexpr Int kFullShield = 100;
inline constexpr Int kFullArmour = 250;
inline constexpr Int kFullStructure = 50;

// The levels run from 1 to kLastLevel; a level won past the last begins a new game.
inline constexpr Int kLastLevel = 5;

// The level 2 boss fight's time limit in ticks: the kill-clock bar shows while `KillClock` is
// below it, and a boss destroyed with the clock at the limit or below earns "Killing Time!".
inline constexpr Int kKillClockLimit = 3000;

// Every variable the screens share, with its value at start-up. The state is never re-created:
// the resets of a new game, a retry and the next level overwrite chosen fields, and everything
// else carries over from one battle and one game into the next.
struct GameState {
  // Progress, scoring and achievements.
  Int Level = 1;
  Int FrigatesLeft = 10;
  Int Score = 0;
  Int ShotsFired = 0;
  Int ShotsHit = 0;
  Int KillClock = 0;
  Int RepairerUsedEarly = 0;
  std::array<Int, 15> Achievements{};  // achievement n at index n - 1

  // The player's ship.
  Int PlayerX = 0, PlayerY = 0;
  Int PlayerVelX = 0, PlayerVelY = 0;
  Int PlayerShield = kFullShield;
  Int PlayerArmour = kFullArmour;
  Int PlayerStructure = kFullStructure;
  Int PlayerDamage = 0;
  Int CapacitorLoad = 0;
  Int GunCycle = 0;
  Int RepairerCycle = 0;
  Int AfterburnerCycle = 0;

  // Controls and pacing.
  Int MusicSwitch = 1;
  Int MusicKeyDelay = 0;
  Int SpeedKeyDelay = 0;
  Int TickPhase = 0;
  Int BlinkPhase = 0;

  // Missiles and hit blasts; an empty slot is at (0, 0).
  Int MissileAX = 0, MissileAY = 0;
  Int MissileBX = 0, MissileBY = 0;
  Int HitBlastAX = 0, HitBlastAY = 0, HitBlastAFrame = 0;
  Int HitBlastBX = 0, HitBlastBY = 0, HitBlastBFrame = 0;

  // The boss.
  Int BossX = 0, BossY = 0;
  Int BossStepX = 0, BossStepY = 0;
  Int BossShield = 200;
  Int BossShieldMax = 200;
  Int BossArmour = 300;
  Int BossStructure = 50;
  Int WarpFlash = 0;
  Int BeamTimer = 0;
  Int WebTimer = 0;
  Int BeamOnPlayer = 0;

  // The approach wave.
  Int FrigateX = 0, FrigateY = 0;
  Int BoostRing = 0;

  // Boss weapons.
  std::array<Int, 6> BoltTimer{};
  std::array<Int, 6> BoltSlope{};
  std::array<Int, 5> DroneActive{};
  std::array<Int, 5> DroneX{}, DroneY{};
  std::array<Int, 5> DroneStepX{}, DroneStepY{};
  Int DroneZapFlag = 0;
  std::array<Int, 6> BombX{}, BombY{};
  std::array<Int, 6> BombFuse{};
  std::array<Int, 6> BombBlastX{}, BombBlastY{};
  std::array<Int, 6> BombBlastFrame{};

  // Scenery and pickups.
  Int BackdropX = 0;
  std::array<Int, 100> DustX{}, DustY{};
  Int AsteroidX = 2440;
  Int AsteroidLift = 10;
  Int BlueCanX = 0, BlueCanY = 0;
  Int BlueCanTimer = 0;
  Int RedCanX = 0, RedCanY = 0;
  Int RedCanTimer = 0;

  // Intro screen.
  Int IntroPanX = 0;
  Int IntroPanPhase = 0;
  Int IntroCountdown = 300;
  Int CreditsTop = 0;
  std::array<std::string, 20> CreditLines{};
  std::array<Int, 50> StreakX{}, StreakSpeed{};
  std::array<Int, 500> ExhaustX{}, ExhaustY{};
  std::array<Int, 500> ExhaustSpeed{}, ExhaustAge{};

  friend bool operator==(const GameState&, const GameState&) = default;
};

}  // namespace talvek::battle
