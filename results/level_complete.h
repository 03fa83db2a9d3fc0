#pragma once

#include <array>
#include <string_view>

#include "battle/state.h"
#include "platform/form.h"

namespace talvek::game {
struct Context;
}

namespace talvek::results {

// Achievement n (1 to 15) is earned while Achievements[n - 1] is above 0. Its badge is the
// 100 x 62 picture of Form6 numbered n + 1.
struct Achievement {
  std::string_view badge;
  std::string_view caption;
};

inline constexpr std::array<Achievement, 15> kAchievements = {{
    {"Form6.Image2", "Killed a Sovrak"},
    {"Form6.Image3", "Killed an Elvaris"},
    {"Form6.Image4", "Killed a Tyvan"},
    {"Form6.Image5", "Killed an Ostrane"},
    {"Form6.Image6", "Killed a Brevannon"},
    {"Form6.Image7", "Earned 1000 points"},
    {"Form6.Image8", "Earned 2500 points"},
    {"Form6.Image9", "Earned 5000 points"},
    {"Form6.Image10", "Got a Red Can"},
    {"Form6.Image11", "Got a Blue Can"},
    {"Form6.Image12", "Hull Tank"},
    {"Form6.Image13", "Perfect Sovrak"},
    {"Form6.Image14", "Great Accuracy!"},
    {"Form6.Image15", "Killing Time!"},
    {"Form6.Image16", "Rep Free!"},
}};

// Sets the counter of every achievement whose rule holds for the level just completed to 1.
// No rule clears a counter, and the inputs stay put while the screen shows, so every tick
// finds what the first found.
void EvaluateAchievements(battle::GameState& state);

// The column of earned badges with their captions down the right edge, shared with the defeat
// screen. Every achievement keeps its own row, 55 pixels apart, so a badge covers the bottom
// rows of the one above it. Leaves the font at size 12 once any badge is shown.
void DrawBadgeColumn(game::Context& context, const platform::Form& form);

// The explosion backdrop at (0, 0), on both result screens.
void DrawResultBackdrop(game::Context& context);

// "Score: " and the score at (10, 45) in the current font, on both result screens.
void DrawScore(game::Context& context);

// The guarded drawing of one level-complete tick after the black background: the rules,
// backdrop, the defeated boss, the talvek, the badge column, level and score.
void DrawLevelComplete(game::Context& context, const platform::Form& form);

}  // namespace talvek::results
