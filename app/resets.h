#pragma once

#include <array>

#include "battle/state.h"

namespace talvek::app {

struct Application;

// The boss values of a level, set when the level is entered.
struct LevelRow {
  battle::Int BossShieldMax, BossShield, BossArmour, BossStructure;
};

// Levels 1 to 5, level 1 first.
inline constexpr std::array<LevelRow, 5> kLevelTable = {{
    {200, 200, 300, 50},
    {200, 200, 200, 50},
    {500, 500, 250, 100},
    {300, 300, 800, 100},
    {700, 700, 700, 100},
}};

// Each reset sets exactly what it lists; everything else keeps its value.
void StartReset(Application& application);  // by the Start button
void RetryReset(Application& application);  // by the click on the defeat screen
void NextLevelReset(
    Application& application);  // by the click on the level-complete screen, Level already raised

// The same two resets for a player who has left for the title: the title music that they
// restart is only rewound, silent, so that the next Start plays it from its beginning.
void RetryResetForTitle(Application& application);
void NextLevelResetForTitle(Application& application);

}  // namespace talvek::app
