#include "results/level_complete.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>

#include "battle/state.h"
#include "game/context.h"

namespace talvek::results {

namespace {

using battle::GameState;
using battle::Int;
using battle::kFullArmour;
using battle::kFullShield;
using battle::kFullStructure;
using battle::kKillClockLimit;
using battle::kLastLevel;
using render::FrameSurface;

// One rule of the achievements: the achievement it earns and when. The rules run in this
// order. The award for the level just completed is one row per level, so a level outside 1 to
// 5 earns nothing rather than a neighbour's counter.
struct AchievementRule {
  int achievement;
  bool (*holds)(const GameState&);
};

// Computed wide, so that no value of ShotsFired can overflow the subtraction.
bool GreatAccuracy(const GameState& s) {
  return std::int64_t{s.ShotsHit} > std::int64_t{s.ShotsFired} - 3;
}

constexpr std::array<AchievementRule, 13> kRules = {{
    {13, GreatAccuracy},
    {15, [](const GameState& s) { return s.Level == 2 && s.RepairerUsedEarly == 0; }},
    {1, [](const GameState& s) { return s.Level == 1; }},
    {2, [](const GameState& s) { return s.Level == 2; }},
    {3, [](const GameState& s) { return s.Level == 3; }},
    {4, [](const GameState& s) { return s.Level == 4; }},
    {5, [](const GameState& s) { return s.Level == 5; }},
    {14, [](const GameState& s) { return s.Level == 2 && s.KillClock <= kKillClockLimit; }},
    {6, [](const GameState& s) { return s.Score > 999; }},
    {7, [](const GameState& s) { return s.Score > 1999; }},
    {8, [](const GameState& s) { return s.Score > 4999; }},
    {11, [](const GameState& s) { return s.PlayerStructure < kFullStructure; }},
    {12,
     [](const GameState& s) {
       return s.Level == 1 && s.PlayerShield >= kFullShield && s.PlayerArmour >= kFullArmour &&
              s.PlayerStructure >= kFullStructure;
     }},
}};

// The boss of each level, level 1 first.
constexpr std::array<std::string_view, 5> kBossPictures = {
    "Form3.Image6", "Form3.Image7", "Form3.Image8", "Form3.Image9", "Form3.Image10",
};

constexpr int kBadgeRowSpacing = 55;
constexpr int kBadgeFromRight = 250;
constexpr int kCaptionFromRight = 150;

// A text of a prefix, a number in decimal and a suffix, built without allocating.
void NumberText(FrameSurface& surface, int x, int y, std::string_view prefix, Int value,
                std::string_view suffix) {
  std::array<char, 64> buffer{};
  char* end = std::copy(prefix.begin(), prefix.end(), buffer.begin());
  end = std::to_chars(end, buffer.data() + buffer.size() - suffix.size(), value).ptr;
  end = std::copy(suffix.begin(), suffix.end(), end);
  surface.TextOut(x, y,
                  std::string_view(buffer.data(), static_cast<std::size_t>(end - buffer.data())));
}

bool Earned(const GameState& s, int n) {
  return s.Achievements[static_cast<std::size_t>(n - 1)] > 0;
}

void TextStyle(FrameSurface& surface) {
  surface.Font.Color(render::colour::White);
  surface.Brush.Style(render::BrushStyle::Clear);
}

// Only the levels 1 to 5 have a boss to show.
void DefeatedBoss(game::Context& context) {
  const Int level = context.state.Level;
  if (level < 1 || level > kLastLevel) return;
  context.FrameSurface.Draw(
      150, 150, context.pictures.Get(kBossPictures[static_cast<std::size_t>(level - 1)]));
}

void Talvek(game::Context& context) {
  context.FrameSurface.Draw(150, 600, context.pictures.Get("Form3.Image5"));
}

void LevelText(game::Context& context) {
  NumberText(context.FrameSurface, 10, 10, "Level ", context.state.Level, " Complete!");
}

void FinalLevelText(game::Context& context) {
  if (context.state.Level == kLastLevel) {
    context.FrameSurface.TextOut(10, 80, "You have defeated all of the enemy ships!");
  }
}

}  // namespace

void EvaluateAchievements(GameState& state) {
  for (const AchievementRule& rule : kRules) {
    if (rule.holds(state)) {
      state.Achievements[static_cast<std::size_t>(rule.achievement - 1)] = 1;
    }
  }
}

void DrawBadgeColumn(game::Context& context, const platform::Form& form) {
  FrameSurface& surface = context.FrameSurface;
  for (int n = 1; n <= static_cast<int>(kAchievements.size()); ++n) {
    if (!Earned(context.state, n)) continue;
    const Achievement& a = kAchievements[static_cast<std::size_t>(n - 1)];
    const int y = kBadgeRowSpacing * n - kBadgeRowSpacing;
    surface.Draw(form.ClientWidth() - kBadgeFromRight, y, context.pictures.Get(a.badge));
    surface.Font.Size(12);
    surface.TextOut(form.ClientWidth() - kCaptionFromRight, y, a.caption);
  }
}

void DrawResultBackdrop(game::Context& context) {
  context.FrameSurface.Draw(0, 0, context.pictures.Get("Form5.Image3"));
}

void DrawScore(game::Context& context) {
  NumberText(context.FrameSurface, 10, 45, "Score: ", context.state.Score, "");
}

// The level's texts are drawn at the size the badge column left, 12: the achievement of the
// level just completed is always in the column.
void DrawLevelComplete(game::Context& context, const platform::Form& form) {
  EvaluateAchievements(context.state);
  TextStyle(context.FrameSurface);
  DrawResultBackdrop(context);
  DefeatedBoss(context);
  Talvek(context);
  DrawBadgeColumn(context, form);
  LevelText(context);
  DrawScore(context);
  FinalLevelText(context);
}

}  // namespace talvek::results
