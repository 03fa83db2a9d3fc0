// One battle tick at 1920 x 1080 in each level's boss fight, with every weapon of the level
// firing, and in the approach wave, beside the floor of touching a whole frame's memory once
// (memset and memcpy of 1920 x 1080 x 4 bytes) in the same run.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/game.h"
#include "bench/floor.h"
#include "render/text.h"
#include "tests/support/fake_host.h"

namespace talvek::battle {
namespace {

struct BattleOnScreen {
  BattleOnScreen() {
    host.fullWidth = bench::kFloorWidth;
    host.fullHeight = bench::kFloorHeight;
    game = std::make_unique<app::Game>(host, Typeface(), Pictures());
    host.Attach(
        {&game->Form1, &game->Form2, &game->Form3, &game->Form4, &game->Form5, &game->Form6});
    game->Form1.Show();
    game->Form1.Button1Click();
    game->Form2.Image1Click();
  }
  static render::Typeface& Typeface() {
    static render::Typeface typeface(render::kGameFontFamilies);
    return typeface;
  }
  static assets::PictureStore& Pictures() {
    static assets::PictureStore pictures;
    return pictures;
  }

  testing::FakeHost host;
  std::unique_ptr<app::Game> game;
};

// state.range(0) is the level; 0 runs the approach wave of level 1. The ship is kept alive and
// the boss unharmed, so every tick is a full fight tick with the guns cycling.
void BM_BattleTick(benchmark::State& state) {
  BattleOnScreen battle;
  GameState& s = battle.game->state;
  const int level = static_cast<int>(state.range(0));
  s.Level = level == 0 ? 1 : level;
  s.FrigatesLeft = level == 0 ? 10 : 0;
  battle.host.keysDown = {platform::Key::F1};
  for (auto _ : state) {
    s.PlayerStructure = 50;
    s.BossStructure = 100;
    if (level == 0) s.FrigatesLeft = 10;
    battle.host.timeOfDay += 30;
    battle.game->Form4.Timer1.OnTimer();
    battle.host.presented.clear();
    battle.host.sounds.clear();
    benchmark::DoNotOptimize(battle.game->FrameSurface.Pixels());
  }
  if (!battle.host.errors.empty()) state.SkipWithError(battle.host.errors.front().c_str());
}
BENCHMARK(BM_BattleTick)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace talvek::battle
