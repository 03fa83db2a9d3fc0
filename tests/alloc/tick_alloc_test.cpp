// The tick of every play screen allocates nothing once it has run once: every text, table and
// cache it needs is made before or in its first tick and kept. This program replaces the
// global operator new and delete to count every allocation of the process, on every thread,
// and runs each screen for 1000 ticks in its busiest states after one warm-up tick.
//
// What is counted is the game's alone: the fake host is switched to counting sound calls and
// frames instead of recording them, so it allocates nothing itself, and the pictures are all
// decoded before the count starts, so no decoder thread is still at work. The test's own
// driving between ticks (keys, clicks, keeping the ships alive) allocates nothing either, and
// everything the test checks is gathered into fixed storage and asserted after the count.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "app/transitions.h"
#include "assets/catalogue.h"
#include "assets/geometry.h"
#include "battle/hud.h"
#include "tests/support/game_fixture.h"

namespace {

std::atomic<std::uint64_t> allocations{0};

void* Allocate(std::size_t size) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}

// Aligned blocks come out of a larger plain one, whose start is kept just before the block:
// the C library of every system frees that, where only some free an aligned block itself.
void* AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  const std::size_t align = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
  void* whole = std::malloc(size + align + sizeof(void*));
  if (!whole) return nullptr;
  const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(whole) + sizeof(void*);
  void** block = reinterpret_cast<void**>((start + align - 1) / align * align);
  block[-1] = whole;
  return block;
}

void FreeAligned(void* block) noexcept {
  if (block) std::free(static_cast<void**>(block)[-1]);
}

void* AllocateOrThrow(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}

void* AllocateAlignedOrThrow(std::size_t size, std::align_val_t alignment) {
  if (void* p = AllocateAligned(size, alignment)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
  return AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
  return AllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return AllocateAlignedOrThrow(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return AllocateAlignedOrThrow(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, alignment);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  FreeAligned(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  FreeAligned(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  FreeAligned(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  FreeAligned(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  FreeAligned(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  FreeAligned(p);
}

namespace talvek::testing {
namespace {

using battle::GameState;
using platform::Key;

enum class Scene { Intro, ApproachWave, BossFight, LevelComplete, Defeat };

// Something the busy state must show at least once during the counted ticks, so that the
// count covers it: a weapon firing, a missile in flight, a can drifting.
struct Sight {
  const char* what;
  bool (*seen)(const GameState&);
};

template <std::size_t N>
bool AnyAbove0(const std::array<battle::Int, N>& values) {
  for (battle::Int v : values)
    if (v > 0) return true;
  return false;
}

constexpr Sight kMissile{"a missile in flight", [](const GameState& s) { return s.MissileAY > 0; }};
constexpr Sight kHitBlast{"a hit blast",
                          [](const GameState& s) { return s.HitBlastAX > 0 || s.HitBlastBX > 0; }};
constexpr Sight kRepairer{"the repairer running",
                          [](const GameState& s) { return s.RepairerCycle > 0; }};
constexpr Sight kAfterburner{"the afterburner running",
                             [](const GameState& s) { return s.AfterburnerCycle > 0; }};
constexpr Sight kCan{"a can drifting",
                     [](const GameState& s) { return s.BlueCanX > 0 || s.RedCanX > 0; }};
constexpr Sight kFrigate{"a frigate on the field",
                         [](const GameState& s) { return s.FrigateX > 0; }};
constexpr Sight kBeamTimer{"the beam (the web on level 2)",
                           [](const GameState& s) { return s.BeamTimer > 0; }};
constexpr Sight kWeb{"the web", [](const GameState& s) { return s.WebTimer > 0; }};
constexpr Sight kBolts{"a laser bolt charging",
                       [](const GameState& s) { return AnyAbove0(s.BoltTimer); }};
constexpr Sight kDrones{"a drone in flight",
                        [](const GameState& s) { return AnyAbove0(s.DroneActive); }};
constexpr Sight kBombs{"a bomb exploding",
                       [](const GameState& s) { return AnyAbove0(s.BombBlastFrame); }};
constexpr Sight kExhaust{"the engine exhaust",
                         [](const GameState& s) { return s.IntroCountdown < 1; }};

struct Case {
  const char* name;
  Scene scene;
  int level;
  std::vector<Sight> sights;
};

const Case kCases[] = {
    {"Intro", Scene::Intro, 1, {kExhaust}},
    {"ApproachWave",
     Scene::ApproachWave,
     1,
     {kFrigate, kMissile, kHitBlast, kRepairer, kAfterburner, kCan}},
    {"BossOfLevel1",
     Scene::BossFight,
     1,
     {kMissile, kHitBlast, kRepairer, kAfterburner, kCan, kBeamTimer, kBolts}},
    {"BossOfLevel2",
     Scene::BossFight,
     2,
     {kMissile, kHitBlast, kRepairer, kAfterburner, kCan, kBeamTimer, kDrones}},
    {"BossOfLevel3",
     Scene::BossFight,
     3,
     {kMissile, kHitBlast, kRepairer, kAfterburner, kCan, kBombs}},
    {"BossOfLevel4",
     Scene::BossFight,
     4,
     {kMissile, kHitBlast, kRepairer, kAfterburner, kCan, kBeamTimer, kWeb, kBolts}},
    {"BossOfLevel5",
     Scene::BossFight,
     5,
     {kMissile, kHitBlast, kRepairer, kAfterburner, kCan, kWeb, kDrones, kBombs}},
    // The last level: its final line of text, and every badge of the column.
    {"LevelCompleteWithEveryBadge", Scene::LevelComplete, 5, {}},
    {"DefeatWithEveryBadge", Scene::Defeat, 3, {}},
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class TickAllocationTest : public GameTest, public ::testing::WithParamInterface<Case> {
 protected:
  static constexpr int kCountedTicks = 1000;
  bool aiming_ = true;

  TickAllocationTest() {
    host_.recording = false;
    for (const assets::CatalogueEntry& entry : assets::kCatalogue) SharedPictures().Get(entry.name);
  }

  // Brings the game to the case's screen the way a player gets there.
  void Enter(const Case& c) {
    G().Form1.Button1Click();
    if (c.scene == Scene::Intro) return;
    G().Form2.Image1Click();
    if (c.scene == Scene::ApproachWave || c.scene == Scene::BossFight) {
      // Through the level-complete click of the level before, after the last level a new game.
      S().Level = c.level == 1 ? 5 : c.level - 1;
      app::ShowLevelComplete(G());
      G().Form6.Image1Click();
      if (c.scene == Scene::BossFight) S().FrigatesLeft = 0;
      S().BlueCanTimer = 1;
      S().RedCanTimer = 300;
      return;
    }
    S().Achievements.fill(1);
    S().Level = c.level;
    S().Score = 98765;
    if (c.scene == Scene::LevelComplete) app::ShowLevelComplete(G());
    if (c.scene == Scene::Defeat) app::ShowDefeat(G());
  }

  platform::Form& Screen(const Case& c) {
    switch (c.scene) {
      case Scene::Intro:
        return G().Form2;
      case Scene::ApproachWave:
      case Scene::BossFight:
        return G().Form4;
      case Scene::LevelComplete:
        return G().Form6;
      case Scene::Defeat:
        return G().Form5;
    }
    return G().Form2;
  }

  // Steers with cursor right (down and right) or cursor up (up and right), so that the ship
  // sits at the right edge of its area at the height from which missile A's path meets the
  // middle of the target: the boss's first hit box, or the frigate.
  void Aim(const Case& c) {
    const GameState& s = S();
    int targetX = s.FrigateX + 83;
    int targetY = s.FrigateY + 47;
    if (c.scene == Scene::BossFight) {
      const assets::Box& box = assets::kBosses[static_cast<std::size_t>(s.Level - 1)].hitBoxes[0];
      targetX = s.BossX + (box.x1 + box.x2) / 2;
      targetY = s.BossY + (box.y1 + box.y2) / 2;
    }
    const assets::Offset port = assets::talvek_ship::kMissilePortA;
    // A missile climbs 10 rows for every 15 columns.
    const int wantedY = targetY + (targetX - s.PlayerX - port.x) * 2 / 3 - port.y;
    for (Key key : {Key::Left, Key::Right, Key::Up, Key::Down}) host_.keysDown.erase(key);
    if (s.PlayerY < wantedY - 8) host_.keysDown.insert(Key::Right);
    if (s.PlayerY > wantedY + 8) host_.keysDown.insert(Key::Up);
  }

  // What the player and the loop do between two battle ticks: the guns held, a steering hand
  // or aim that changes now and then, the other keys pressed and released at random, a tick now and
  // then with every key held, and clicks on the module icons. The ships are kept alive, the
  // capacitor from running dry and the wave long, so the battle stays in its busy state.
  void BetweenBattleTicks(const Case& c, int tick, std::mt19937& rng) {
    host_.keysDown.insert(Key::F1);
    if (rng() % 30 == 0) {
      // Half of the time the ship takes aim, the other half it flies a random hand.
      aiming_ = rng() % 2 == 0;
      for (Key key : {Key::Left, Key::Right, Key::Up, Key::Down}) {
        host_.keysDown.erase(key);
        if (!aiming_ && rng() % 3 == 0) host_.keysDown.insert(key);
      }
    }
    if (aiming_) Aim(c);
    for (Key key : {Key::F2, Key::F3, Key::F4, Key::F5}) {
      if (rng() % 16 != 0) continue;
      if (host_.keysDown.count(key) != 0)
        host_.keysDown.erase(key);
      else
        host_.keysDown.insert(key);
    }
    if (rng() % 50 == 0)
      for (Key key :
           {Key::Left, Key::Right, Key::Up, Key::Down, Key::F2, Key::F3, Key::F4, Key::F5})
        host_.keysDown.insert(key);
    if (rng() % 10 == 0) {
      const int module = static_cast<int>(rng() % 3);
      const int x = battle::hud::kModuleIconX[static_cast<std::size_t>(module)] + 32;
      const int y = G().Form4.ClientHeight() - battle::hud::kModuleIconRise + 32;
      host_.cursor = {x, y};
      G().Form4.Click(x, y);
    }
    S().PlayerStructure = 50;
    S().BossStructure = 100;
    // The big bosses drift out of the missiles' reach for hundreds of ticks; they are brought
    // back to where they warped in now and then, so that every fight sees hits.
    if (c.scene == Scene::BossFight && tick % 250 == 0) {
      S().BossX = 700;
      S().BossY = 150;
    }
    if (S().CapacitorLoad > 80) S().CapacitorLoad = 0;
    if (c.scene == Scene::ApproachWave && S().FrigatesLeft < 2) S().FrigatesLeft = 2;
  }
};

TEST_P(TickAllocationTest, NoAllocationAfterTheFirstTick) {
  const Case& c = GetParam();
  Enter(c);
  platform::Form& screen = Screen(c);
  ASSERT_TRUE(screen.Timer1.Enabled());
  const bool battle = c.scene == Scene::ApproachWave || c.scene == Scene::BossFight;
  std::mt19937 rng(20091207);

  Tick(screen);  // the warm-up tick

  std::vector<bool> seen(c.sights.size());
  bool leftScene = false;
  const int framesBefore = host_.framesPresented;
  const std::uint64_t before = allocations.load();
  for (int tick = 0; tick < kCountedTicks; ++tick) {
    host_.timeOfDay += screen.Timer1.Interval();
    if (battle) BetweenBattleTicks(c, tick, rng);
    if (tick % 4 == 0) Tick(G().Form1);
    Tick(screen);
    for (std::size_t i = 0; i < c.sights.size(); ++i) seen[i] = seen[i] || c.sights[i].seen(S());
    leftScene = leftScene || !screen.Timer1.Enabled() ||
                (c.scene == Scene::BossFight) != (S().FrigatesLeft == 0);
  }
  const std::uint64_t counted = allocations.load() - before;

  EXPECT_EQ(counted, 0u) << "allocations in " << kCountedTicks << " ticks of " << c.name;
  EXPECT_EQ(host_.framesPresented - framesBefore, kCountedTicks);
  EXPECT_FALSE(leftScene) << "the screen left its state while counting";
  for (std::size_t i = 0; i < c.sights.size(); ++i)
    EXPECT_TRUE(seen[i]) << c.sights[i].what << " never showed";
  EXPECT_TRUE(host_.errors.empty()) << host_.errors.front();
}

INSTANTIATE_TEST_SUITE_P(Screens, TickAllocationTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

// Pausing draws the paused picture and resuming starts the timer again: once each has run,
// neither allocates, however often the player pauses.
using PauseAllocationTest = TickAllocationTest;

TEST_F(PauseAllocationTest, PausingAndResumingAllocateNothingOnceWarm) {
  Enter({"BossOfLevel2", Scene::BossFight, 2, {}});
  Tick(G().Form4);
  G().Form4.PauseRequest();
  G().Form4.PauseRequest();
  const int framesBefore = host_.framesPresented;
  const std::uint64_t before = allocations.load();
  for (int pause = 0; pause < 100; ++pause) {
    host_.timeOfDay += G().Form4.Timer1.Interval();
    S().PlayerStructure = 50;
    Tick(G().Form4);
    G().Form4.PauseRequest();
    G().Form4.PauseRequest();
  }
  const std::uint64_t counted = allocations.load() - before;
  EXPECT_EQ(counted, 0u) << "allocations in 100 pauses";
  EXPECT_EQ(host_.framesPresented - framesBefore, 200) << "a tick and a paused frame each";
  EXPECT_FALSE(G().Form4.Paused());
}

// The counter sees what it must, or a zero above would prove nothing.
TEST(CountingAllocator, CountsEveryFormOfNew) {
  const std::uint64_t before = allocations.load();
  ::operator delete(::operator new(8));
  ::operator delete[](::operator new[](8));
  ::operator delete(::operator new(8, std::nothrow));
  ::operator delete (::operator new (64, std::align_val_t{64}), std::align_val_t{64});
  std::string text(100, 'x');
  const char* volatile escaped = text.data();
  EXPECT_EQ(allocations.load() - before, 5u) << escaped[0];
}

}  // namespace
}  // namespace talvek::testing
