// One battle tick at 1920 x 1080 in each level's boss fight, with every weapon of the level
// firing, and in the approach wave, beside the floor of touching a whole frame's memory once
// (memset and memcpy of 1920 x 1080 x 4 bytes) in the same run: the drawing alone, on a host
// whose present only records the call.
//
// Then the whole tick as the game runs it, presenting included, through the real present path
// into a real full-screen window of a private Xvfb display at 1280 x 720, 1920 x 1080 and
// 3840 x 2160 (scale 2), each beside the memset + memcpy floor of a frame of that display; and
// on $DISPLAY at its own size where one is set.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "bench/floor.h"
#include "bench/private_display.h"
#include "render/text.h"
#include "sdl/sdl_host.h"
#include "tests/support/fake_host.h"

namespace talvek::battle {
namespace {

struct BattleOnScreen {
  BattleOnScreen() {
    host.fullWidth = bench::kFloorWidth;
    host.fullHeight = bench::kFloorHeight;
    application = std::make_unique<app::Application>(host, Typeface(), Pictures());
    host.Attach({&application->Form1, &application->Form2, &application->Form3, &application->Form4,
                 &application->Form5, &application->Form6});
    application->Form1.Show();
    application->Form1.Button1Click();
    application->Form2.Image1Click();
  }
  static render::Typeface& Typeface() {
    static render::Typeface typeface(render::GameFace(std::nullopt));
    return typeface;
  }
  static assets::PictureStore& Pictures() {
    static assets::PictureStore pictures;
    return pictures;
  }

  testing::FakeHost host;
  std::unique_ptr<app::Application> application;
};

// state.range(0) is the level; 0 runs the approach wave of level 1. The ship is kept alive and
// the boss unharmed, so every tick is a full fight tick with the guns cycling.
void BM_BattleTick(benchmark::State& state) {
  BattleOnScreen battle;
  GameState& s = battle.application->state;
  const int level = static_cast<int>(state.range(0));
  s.Level = level == 0 ? 1 : level;
  s.FrigatesLeft = level == 0 ? 10 : 0;
  battle.host.keysDown = {platform::Key::F1};
  for (auto _ : state) {
    s.PlayerStructure = 50;
    s.BossStructure = 100;
    if (level == 0) s.FrigatesLeft = 10;
    battle.host.timeOfDay += 30;
    battle.application->Form4.Timer1.OnTimer();
    battle.host.presented.clear();
    battle.host.sounds.clear();
    benchmark::DoNotOptimize(battle.application->FrameSurface.Pixels());
  }
  if (!battle.host.errors.empty()) state.SkipWithError(battle.host.errors.front().c_str());
}
BENCHMARK(BM_BattleTick)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

class SilentPlayer final : public platform::MediaPlayer {
 public:
  void Play() override {}
  void Stop() override {}
  void Rewind() override {}
};

// The game's windows and presenting are the real host's; the clock, the keys and the sound are
// the benchmark's, so every tick is the same fight and no sound file is needed.
class PresentingHost final : public platform::Host {
 public:
  explicit PresentingHost(sdl::SdlHost& sdl) : sdl_(sdl) {}

  std::int32_t timeOfDay = 12 * 3600 * 1000;
  std::vector<std::string> errors;

  std::int32_t TimeOfDayMs() override { return timeOfDay; }
  bool KeyDown(platform::Key key) override { return key == platform::Key::F1; }
  render::Point CursorPos() override { return {}; }
  void FormShown(platform::Form& form) override { sdl_.FormShown(form); }
  void FormHidden(platform::Form& form) override { sdl_.FormHidden(form); }
  void Terminate() override {}
  std::optional<render::PixelTarget> PresentationBuffer(platform::Form& form) override {
    return sdl_.PresentationBuffer(form);
  }
  void Present(platform::Form& form, const render::FrameSurface& surface) override {
    sdl_.Present(form, surface);
  }
  std::unique_ptr<platform::MediaPlayer> OpenMediaPlayer(const std::string&,
                                                         platform::SoundRole) override {
    return std::make_unique<SilentPlayer>();
  }
  void SetVolume(platform::SoundRole, int) override {}
  void PauseSound(bool) override {}
  void ReportError(std::string_view message) override { errors.emplace_back(message); }

 private:
  sdl::SdlHost& sdl_;
};

// The level-1 boss fight with the guns cycling, ticked through the real host.
void RunPresentedBattle(benchmark::State& state) {
  std::optional<sdl::SdlHost> sdl;
  try {
    sdl.emplace();
  } catch (const std::exception& e) {
    state.SkipWithError((std::string("skipped: no display: ") + e.what()).c_str());
    return;
  }
  PresentingHost host(*sdl);
  app::Application application(host, BattleOnScreen::Typeface(), BattleOnScreen::Pictures());
  sdl->Attach({&application.Form1, &application.Form2, &application.Form3, &application.Form4,
               &application.Form5, &application.Form6},
              BattleOnScreen::Typeface());
  application.Form1.Show();
  application.Form1.Button1Click();
  application.Form2.Image1Click();
  GameState& s = application.state;
  s.FrigatesLeft = 0;
  platform::GameEvent tick;
  tick.kind = platform::GameEvent::Kind::Timer;
  tick.form = 3;  // Form4
  for (auto _ : state) {
    s.PlayerStructure = 50;
    s.BossStructure = 100;
    host.timeOfDay += 30;
    sdl->Dispatch(tick);
  }
  state.counters["client_width"] = application.Form4.ClientWidth();
  state.counters["client_height"] = application.Form4.ClientHeight();
  if (!host.errors.empty()) state.SkipWithError(host.errors.front().c_str());
}

void BM_BattleTickPresented(benchmark::State& state) {
  bench::PrivateDisplay display(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!display.Ok()) {
    state.SkipWithError(("skipped: " + display.Error()).c_str());
    return;
  }
  RunPresentedBattle(state);
}
BENCHMARK(BM_BattleTickPresented)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Iterations(400)
    ->Unit(benchmark::kMicrosecond);

void BM_BattleTickPresentedOnDisplay(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("skipped: DISPLAY is not set");
    return;
  }
  RunPresentedBattle(state);
}
BENCHMARK(BM_BattleTickPresentedOnDisplay)->Iterations(400)->Unit(benchmark::kMicrosecond);

// The last-level cache's size in bytes, from the kernel's description of CPU 0's caches (the
// C library's figure is wrong on some virtual machines); 64 MiB where neither says.
std::size_t LastLevelCacheBytes() {
  std::size_t largest = 0;
  int deepest = 0;
  for (int index = 0; index < 8; ++index) {
    const std::string dir = "/sys/devices/system/cpu/cpu0/cache/index" + std::to_string(index);
    std::ifstream levelFile(dir + "/level"), sizeFile(dir + "/size");
    int level = 0;
    std::size_t kib = 0;
    if (!(levelFile >> level) || !(sizeFile >> kib) || level < deepest) continue;
    deepest = level;
    largest = kib * 1024;
  }
  return largest > 0 ? largest : std::size_t{64} << 20;
}

// The floor for a frame of that display: memset and memcpy of width x height x 4 bytes, as the
// game touches them, in memory the cache does not hold: each iteration takes the next of a
// ring of frames that together are twice the last-level cache, so every frame comes from and
// goes to main memory, as a frame presented 30 ms after the last one does.
void BM_FrameFloor(benchmark::State& state) {
  const std::size_t pixels = static_cast<std::size_t>(state.range(0)) * state.range(1);
  const std::size_t frameBytes = pixels * 4;
  const std::size_t ring = std::max<std::size_t>(2, 2 * LastLevelCacheBytes() / frameBytes + 1);
  std::vector<std::vector<std::uint32_t>> from(ring), to(ring);
  for (std::size_t i = 0; i < ring; ++i) {
    from[i].assign(pixels, 0x123456);
    to[i].assign(pixels, 0);
  }
  std::size_t next = 0;
  for (auto _ : state) {
    std::memset(to[next].data(), 0xff, frameBytes);
    benchmark::ClobberMemory();
    std::memcpy(to[next].data(), from[next].data(), frameBytes);
    benchmark::ClobberMemory();
    next = (next + 1) % ring;
  }
  state.counters["frames in the ring"] = static_cast<double>(ring);
}
BENCHMARK(BM_FrameFloor)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace talvek::battle
