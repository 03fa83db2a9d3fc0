/*
 * Checks the player's ship in battle: steering, movement and its limits, the three modules, the
 * two toggles, and the drawing of ship and flames. A test sets game state and simulated input,
 * then calls one phase function directly, runs whole ticks or sends a click through Form4, and
 * compares state or frame pixels afterwards. Direct calls isolate one rule, while whole ticks also
 * pin the order of the phases. The table tests run their rows in one game, so each row first
 * resets the fields its result depends on.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "battle/phases.h"
#include "game/frame_cycle.h"
#include "render/random.h"
#include "tests/support/game_fixture.h"

namespace talvek::testing {
namespace {

using platform::Key;

// On the battle screen of level 1, in the approach wave, the ship at its start (100, 600).
class PlayerTest : public GameTest {
 protected:
  // No frame is begun here, unlike in PhaseTest, so a test that calls a drawing phase directly has
  // to call BeginFrame first.
  PlayerTest() {
    G().Form1.Button1Click();
    G().Form2.Image1Click();
  }
  void TickBattle(int times = 1) {
    for (int i = 0; i < times; ++i) Tick(G().Form4);
  }
  // Replaces the whole set of held keys, so a key left out is released and Hold({}) lets go of
  // everything.
  void Hold(const std::set<Key>& keys) {
    host_.keysDown.clear();
    for (Key key : keys) host_.keysDown.insert(key);
  }
  void BeginFrame() { game::BeginFrame(G(), G().Form4); }

  // Whether the picture's opaque pixels in its first `rows` rows are on the frame at (x, y).
  bool Shows(const char* name, int x, int y, int rows = -1) {
    const render::Picture& picture = G().pictures.Get(name);
    // A negative count stands for the full height. Callers pass a smaller one when something drawn
    // later may cover the lower rows.
    if (rows < 0) rows = picture.Height();
    int opaque = 0;
    for (int py = 0; py < rows; ++py) {
      for (int px = 0; px < picture.Width(); ++px) {
        // Key-coloured pixels let the background through, so whatever the frame holds there is
        // accepted.
        if (picture.At(px, py) == picture.KeyPixel()) continue;
        ++opaque;
        const render::Pixel want = picture.At(px, py) & 0xffffff;
        // Only the low 24 bits are compared, so a difference in the top byte does not count as a
        // mismatch.
        if ((G().FrameSurface.PixelAt(x + px, y + py) & 0xffffff) != want) return false;
      }
    }
    // Without this a picture with no opaque pixel in the checked rows would pass without proving
    // anything.
    return opaque > 0;
  }
};

// ---- Steering and movement -----------------------------------------------------------------

struct SteerCase {
  std::set<Key> keys;
  int afterburner;
  // Expected velocity after a single Controls call from rest.
  int velX, velY;
};

// Each held key adds 2 to or takes 2 from both axes, and the pushes add up: Left (-2, -2) and Up
// (2, -2) give (0, -4), and all four cancel out. A running afterburner raises the push by 3
// whatever is left of its cycle, so Right and Up give (5 + 5, 5 - 5) = (10, 0).
TEST_F(PlayerTest, EachArrowPushesAlongTheDiagonalClockwiseFromItsDirection) {
  const std::vector<SteerCase> cases = {
      {{Key::Left}, 0, -2, -2},
      {{Key::Right}, 0, 2, 2},
      {{Key::Down}, 0, -2, 2},
      {{Key::Up}, 0, 2, -2},
      {{Key::Left, Key::Up}, 0, 0, -4},
      {{Key::Right, Key::Down}, 0, 0, 4},
      {{Key::Left, Key::Down}, 0, -4, 0},
      {{Key::Right, Key::Up}, 0, 4, 0},
      {{Key::Left, Key::Right, Key::Up, Key::Down}, 0, 0, 0},
      {{Key::Left}, 1, -5, -5},
      {{Key::Right, Key::Up}, 7, 10, 0},
  };
  for (const SteerCase& c : cases) {
    // Pushes add to the present velocity, so each row has to start from rest.
    S().PlayerVelX = 0;
    S().PlayerVelY = 0;
    S().AfterburnerCycle = c.afterburner;
    Hold(c.keys);
    battle::Controls(G(), battle::AfterburnerBonus(G()));
    EXPECT_EQ(S().PlayerVelX, c.velX) << c.keys.size() << " keys, afterburner " << c.afterburner;
    EXPECT_EQ(S().PlayerVelY, c.velY) << c.keys.size() << " keys, afterburner " << c.afterburner;
  }
}

struct MoveCase {
  int velX, velY, bonus;
  int stepX, stepY;          // how far the ship moves
  int velXAfter, velYAfter;  // after friction
};

// The limit is 10 plus the bonus, on each axis separately, and friction then takes 1 off towards
// zero. With bonus 3, a velocity of 16 is cut to 13, moves the ship 13 and ends at 12. The row
// with velocity 1 fixes the order: friction before the move would leave a step of 0 instead of 1.
TEST_F(PlayerTest, MovementLimitsTheVelocityThenMovesThenAppliesFriction) {
  const std::vector<MoveCase> cases = {
      {12, -12, 0, 10, -10, 9, -9}, {10, -10, 0, 10, -10, 9, -9},   {1, -1, 0, 1, -1, 0, 0},
      {0, 3, 0, 0, 3, 0, 2},        {16, -16, 3, 13, -13, 12, -12}, {-16, 16, 3, -13, 13, -12, 12},
  };
  for (const MoveCase& c : cases) {
    S().PlayerX = 200;
    S().PlayerY = 400;
    S().PlayerVelX = c.velX;
    S().PlayerVelY = c.velY;
    battle::MovePlayer(G(), c.bonus);
    const std::string where =
        "velocity " + std::to_string(c.velX) + ", bonus " + std::to_string(c.bonus);
    EXPECT_EQ(S().PlayerX, 200 + c.stepX) << where;
    EXPECT_EQ(S().PlayerY, 400 + c.stepY) << where;
    EXPECT_EQ(S().PlayerVelX, c.velXAfter) << where;
    EXPECT_EQ(S().PlayerVelY, c.velYAfter) << where;
  }
}

// A tick pushes by 2 and friction takes back 1, so the step grows by 1. In the ninth tick 8 + 2 =
// 10 is reached and friction leaves 9; from then on 9 + 2 = 11 is cut to 10 every tick.
TEST_F(PlayerTest, AHeldKeyAcceleratesByOnePerTickUpToTenPixels) {
  S().PlayerVelX = 0;
  S().PlayerVelY = 0;
  Hold({Key::Right});
  std::vector<int> steps;
  for (int i = 0; i < 11; ++i) {
    const int before = S().PlayerX;
    TickBattle();
    steps.push_back(S().PlayerX - before);
  }
  EXPECT_EQ(steps, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10}));
  // Cursor right pushes both axes equally, so the ship must have gone as far down from 600 as
  // right from 100.
  EXPECT_EQ(S().PlayerY - 600, S().PlayerX - 100);
}

// F3 in tick t: the bonus counts from tick t + 1, in the push as well as in the limit.
TEST_F(PlayerTest, TheAfterburnerSpeedsTheShipUpFromTheNextTick) {
  S().PlayerX = 100;
  S().PlayerVelX = 9;  // cruising at the limit with cursor right held
  S().PlayerVelY = 9;
  S().CapacitorLoad = 0;
  S().AfterburnerCycle = 0;
  Hold({Key::Right, Key::F3});
  TickBattle();
  // The tick in which F3 is pressed still uses the plain values: 9 + 2 = 11, cut to 10.
  EXPECT_EQ(S().PlayerX, 110);
  EXPECT_EQ(S().AfterburnerCycle, 50);
  EXPECT_EQ(S().CapacitorLoad, 10);
  // F3 is released, so the bonus now comes from the running cycle and not from the key. The push
  // is 5 and the limit 13: 9 + 5 = 14 is cut to 13, and after friction 12 + 5 = 17 is cut to 13
  // again.
  Hold({Key::Right});
  TickBattle();
  EXPECT_EQ(S().PlayerX, 123);
  TickBattle();
  EXPECT_EQ(S().PlayerX, 136);
}

struct BoundsCase {
  int height;
  int x, y, velX, velY;
  int xAfter, yAfter, velXAfter, velYAfter;
};

// The area is x 5 to 500 and y 105 to the window height less 250, which is 830 at height 1080 and
// 650 at 900. Velocity is cleared only on an axis whose position had to be corrected. At height
// 300 the bottom bound is 50, above the top bound of 105, and both rows must end at 50.
TEST_F(PlayerTest, BoundsHoldTheShipInsideItsArea) {
  const std::vector<BoundsCase> cases = {
      {1080, 5, 105, -3, -3, 5, 105, -3, -3},  // on the bounds: untouched
      {1080, 4, 104, -3, -3, 5, 105, 0, 0},
      {1080, 3, 600, -4, -4, 5, 600, 0, -4},  // pushed left: keeps its vertical speed
      {1080, 501, 831, 7, 7, 500, 830, 0, 0},
      {1080, 500, 830, 7, 7, 500, 830, 7, 7},
      {900, 300, 651, 0, 2, 300, 650, 0, 0},  // the bottom bound follows the window
      {300, 100, 100, 0, -2, 100, 50, 0, 0},  // low window: the bottom bound wins
      {300, 100, 600, 0, 0, 100, 50, 0, 0},
  };
  for (const BoundsCase& c : cases) {
    G().Form4.SetClientSize(1920, c.height);
    S().PlayerX = c.x;
    S().PlayerY = c.y;
    S().PlayerVelX = c.velX;
    S().PlayerVelY = c.velY;
    battle::PlayerBounds(G());
    const std::string where =
        std::to_string(c.x) + "," + std::to_string(c.y) + " in height " + std::to_string(c.height);
    EXPECT_EQ(S().PlayerX, c.xAfter) << where;
    EXPECT_EQ(S().PlayerY, c.yAfter) << where;
    EXPECT_EQ(S().PlayerVelX, c.velXAfter) << where;
    EXPECT_EQ(S().PlayerVelY, c.velYAfter) << where;
  }
}

// ---- Modules ---------------------------------------------------------------------------------

struct ModuleKeyCase {
  Key key;
  // A member pointer lets one loop set and check whichever module's cycle the row is about.
  battle::Int battle::GameState::*cycle;
  int load, cycleBefore, frigatesLeft;
  int cycleAfter, loadAfter, shotsFired;
};

// A module starts only from cycle 0 and only if the load leaves room for its cost. The guns cost 5
// and must stay below 100, so 94 starts them and 95 does not; the other two cost 10 and may reach
// exactly 100, so 90 is accepted and 91 refused. A refused key changes neither cycle nor load.
// Starting the guns counts two shots when no frigates are left to come.
TEST_F(PlayerTest, ModuleKeysStartAReadyModuleTheCapacitorCanBear) {
  using battle::GameState;
  const std::vector<ModuleKeyCase> cases = {
      {Key::F1, &GameState::GunCycle, 94, 0, 0, 100, 99, 2},
      {Key::F1, &GameState::GunCycle, 95, 0, 0, 0, 95, 0},
      {Key::F1, &GameState::GunCycle, 0, 1, 0, 1, 0, 0},
      {Key::F1, &GameState::GunCycle, 0, 0, 4, 100, 5, 0},  // approach wave: no shots counted
      {Key::F2, &GameState::RepairerCycle, 90, 0, 0, 25, 100, 0},
      {Key::F2, &GameState::RepairerCycle, 91, 0, 0, 0, 91, 0},
      {Key::F2, &GameState::RepairerCycle, 0, 3, 0, 3, 0, 0},
      {Key::F3, &GameState::AfterburnerCycle, 90, 0, 0, 50, 100, 0},
      {Key::F3, &GameState::AfterburnerCycle, 91, 0, 0, 0, 91, 0},
      {Key::F3, &GameState::AfterburnerCycle, 0, 2, 0, 2, 0, 0},
  };
  for (const ModuleKeyCase& c : cases) {
    // This reset has to come before the row's own cycle value is written below, or it would wipe
    // it out.
    S().GunCycle = S().RepairerCycle = S().AfterburnerCycle = 0;
    S().ShotsFired = 0;
    S().CapacitorLoad = c.load;
    S().*c.cycle = c.cycleBefore;
    S().FrigatesLeft = c.frigatesLeft;
    Hold({c.key});
    battle::Controls(G(), battle::AfterburnerBonus(G()));
    std::ostringstream where;
    where << "F" << static_cast<int>(c.key) - 3 << " at load " << c.load << ", cycle "
          << c.cycleBefore;
    EXPECT_EQ(S().*c.cycle, c.cycleAfter) << where.str();
    EXPECT_EQ(S().CapacitorLoad, c.loadAfter) << where.str();
    EXPECT_EQ(S().ShotsFired, c.shotsFired) << where.str();
  }
}

// The costs add up to 5 + 10 + 10 = 25. From 70 no starting order meets a guard: the load before
// the last start is at most 90 for the guns and 85 for the others.
TEST_F(PlayerTest, AllThreeModuleKeysTogetherStartAllThree) {
  S().CapacitorLoad = 70;
  Hold({Key::F1, Key::F2, Key::F3});
  battle::Controls(G(), battle::AfterburnerBonus(G()));
  EXPECT_EQ(S().GunCycle, 100);
  EXPECT_EQ(S().RepairerCycle, 25);
  EXPECT_EQ(S().AfterburnerCycle, 50);
  EXPECT_EQ(S().CapacitorLoad, 95);
}

struct ClickCase {
  int x, y;  // y measured up from the bottom edge
  int guns, repairer, afterburner;
};

// The inside of each highlight box is clickable, x 101 to 163 (201.., 301..) and rows
// ClientHeight - 119 to ClientHeight - 57; the box's own lines are not.
TEST_F(PlayerTest, AClickInsideAnIconStartsItsModule) {
  // The rows pair the first and last clickable column and row with their neighbours just outside:
  // 101 and 163 hit while 100 and 164 miss, 119 and 57 hit while 120 and 56 miss. Column 180 lies
  // in the gap between two icons.
  const std::vector<ClickCase> cases = {
      {101, 119, 100, 0, 0}, {163, 57, 100, 0, 0}, {100, 90, 0, 0, 0},  {164, 90, 0, 0, 0},
      {130, 120, 0, 0, 0},   {130, 56, 0, 0, 0},   {230, 90, 0, 25, 0}, {263, 57, 0, 25, 0},
      {200, 90, 0, 0, 0},    {330, 90, 0, 0, 50},  {364, 90, 0, 0, 0},  {180, 90, 0, 0, 0},
      {130, 30, 0, 0, 0},
  };
  const int height = 900;
  G().Form4.SetClientSize(1600, height);
  for (const ClickCase& c : cases) {
    S().GunCycle = S().RepairerCycle = S().AfterburnerCycle = 0;
    S().CapacitorLoad = 0;
    // The cursor counts rows from the top, so 119 above the bottom edge becomes row 900 - 119 =
    // 781.
    host_.cursor = {c.x, height - c.y};
    G().Form4.Image1Click();
    const std::string where = std::to_string(c.x) + ", bottom - " + std::to_string(c.y);
    EXPECT_EQ(S().GunCycle, c.guns) << where;
    EXPECT_EQ(S().RepairerCycle, c.repairer) << where;
    EXPECT_EQ(S().AfterburnerCycle, c.afterburner) << where;
    // The expected load follows from the module that started; a click that misses must cost
    // nothing.
    const int cost = c.guns ? 5 : (c.repairer || c.afterburner) ? 10 : 0;
    EXPECT_EQ(S().CapacitorLoad, cost) << where;
  }
}

TEST_F(PlayerTest, AClickFollowsTheKeysGuardsButNeverCountsShots) {
  const int h = G().Form4.ClientHeight();
  // With this value the F1 key would count two shots, so the zero expected below shows that a
  // click differs from the key.
  S().FrigatesLeft = 0;

  S().CapacitorLoad = 95;
  host_.cursor = {130, h - 90};
  G().Form4.Image1Click();
  EXPECT_EQ(S().GunCycle, 0);

  // The cursor stays on the gun icon for this click and the next one; only the state changes.
  S().CapacitorLoad = 94;
  G().Form4.Image1Click();
  EXPECT_EQ(S().GunCycle, 100);
  EXPECT_EQ(S().CapacitorLoad, 99);
  EXPECT_EQ(S().ShotsFired, 0);

  S().CapacitorLoad = 0;
  S().GunCycle = 1;  // still running
  G().Form4.Image1Click();
  EXPECT_EQ(S().GunCycle, 1);
  EXPECT_EQ(S().CapacitorLoad, 0);

  // One above the highest load from which the repairer may start.
  S().CapacitorLoad = 91;
  host_.cursor = {230, h - 90};
  G().Form4.Image1Click();
  EXPECT_EQ(S().RepairerCycle, 0);
}

// Started in tick t: +1 armour in ticks t + 1 to t + 24, ready again in tick t + 25.
TEST_F(PlayerTest, ARepairerCycleRepairsTwentyFourPointsOverTwentyFiveTicks) {
  S().PlayerArmour = 200;
  S().CapacitorLoad = 0;
  Hold({Key::F2});
  TickBattle();
  // The full 25 remains because the countdown runs before the keys are read in a tick; the other
  // order would leave 24.
  EXPECT_EQ(S().RepairerCycle, 25);
  EXPECT_EQ(S().PlayerArmour, 200);
  Hold({});
  TickBattle(24);
  EXPECT_EQ(S().PlayerArmour, 224);
  EXPECT_EQ(S().RepairerCycle, 1);
  Hold({Key::F2});
  TickBattle();
  EXPECT_EQ(S().PlayerArmour, 224);
  EXPECT_EQ(S().RepairerCycle, 25);  // counted down to 0 in phase 15, restarted by the key
}

// The first call fills the last missing point. The other two add nothing, yet the cycle still runs
// down from 10 to 7.
TEST_F(PlayerTest, TheRepairerStopsAtFullArmour) {
  S().PlayerArmour = 249;
  S().RepairerCycle = 10;
  for (int i = 0; i < 3; ++i) {
    BeginFrame();
    battle::PlayerShip(G());
  }
  EXPECT_EQ(S().PlayerArmour, 250);
  EXPECT_EQ(S().RepairerCycle, 7);
}

// ---- F4 and F5 -------------------------------------------------------------------------------

TEST_F(PlayerTest, HeldF4AndF5ToggleMusicAndSpeedEveryTwentyTicks) {
  // A flip starts a delay that stands at 19 when its tick ends and reaches 0 after 19 more ticks,
  // so a held key flips again in ticks 21 and 41. Three flips take the switch from 1 to -1, back
  // to 1 and to -1, and the interval from 30 to 100, back to 30 and to 100.
  S().MusicSwitch = 1;
  S().MusicKeyDelay = 0;
  S().SpeedKeyDelay = 0;
  G().Form4.Timer1.Interval(30);
  Hold({Key::F4, Key::F5});
  std::vector<int> musicFlips, speedFlips;
  int music = S().MusicSwitch, interval = G().Form4.Timer1.Interval();
  for (int tick = 1; tick <= 41; ++tick) {
    battle::Controls(G(), battle::AfterburnerBonus(G()));
    if (S().MusicSwitch != music) musicFlips.push_back(tick);
    if (G().Form4.Timer1.Interval() != interval) speedFlips.push_back(tick);
    music = S().MusicSwitch;
    interval = G().Form4.Timer1.Interval();
  }
  EXPECT_EQ(musicFlips, (std::vector<int>{1, 21, 41}));
  EXPECT_EQ(speedFlips, (std::vector<int>{1, 21, 41}));
  EXPECT_EQ(S().MusicSwitch, -1);
  EXPECT_EQ(G().Form4.Timer1.Interval(), 100);
  EXPECT_EQ(S().MusicKeyDelay, 19);
  EXPECT_EQ(S().SpeedKeyDelay, 19);
}

// F5 switches only between 30 and 100. At 50 it does nothing, and it does not start the key delay
// either.
TEST_F(PlayerTest, F5LeavesAnyOtherIntervalAlone) {
  G().Form4.Timer1.Interval(50);
  S().SpeedKeyDelay = 0;
  Hold({Key::F5});
  battle::Controls(G(), battle::AfterburnerBonus(G()));
  EXPECT_EQ(G().Form4.Timer1.Interval(), 50);
  EXPECT_EQ(S().SpeedKeyDelay, 0);
}

// ---- Drawing ---------------------------------------------------------------------------------

struct FlameCase {
  int blink, afterburner;
  const char* picture;
  int firstX, firstY, secondX, secondY;
};

// The flames sit at fixed offsets from the ship; the bright and the dim flame alternate with
// the blink phase. The first flame is checked above the second one's overlap.
TEST_F(PlayerTest, EngineFlamesFollowTheBlinkPhase) {
  // The last row shows that on blink phase 1 a running afterburner changes neither picture nor
  // offsets. The second flame starts 30 rows below the first, so the first 28 rows of the first
  // stay clear of it.
  for (const FlameCase& c : {FlameCase{0, 0, "Form4.Image4", 7, 61, 37, 91},
                             FlameCase{1, 0, "Form4.Image3", 7, 64, 37, 94},
                             FlameCase{1, 30, "Form4.Image3", 7, 64, 37, 94}}) {
    // The fresh surface keeps flames of an earlier row from satisfying this row's check.
    BeginFrame();
    S().PlayerX = 300;
    S().PlayerY = 400;
    S().BlinkPhase = c.blink;
    S().AfterburnerCycle = c.afterburner;
    battle::EngineFlames(G());
    EXPECT_TRUE(Shows(c.picture, 300 + c.firstX, 400 + c.firstY, 28)) << c.picture;
    EXPECT_TRUE(Shows(c.picture, 300 + c.secondX, 400 + c.secondY)) << c.picture;
  }
}

// Each long flame jitters by 0 to 2 pixels, its vertical offset drawn before its horizontal one.
TEST_F(PlayerTest, AfterburnerFlamesJitterWithFreshDrawsPerFlame) {
  // Looks for a seed that gives each flame two different offsets. With equal ones, swapping the
  // vertical and the horizontal draw would go unnoticed.
  for (host_.timeOfDay = 0;; ++host_.timeOfDay) {
    BeginFrame();
    // A copy, so drawing from it here leaves the game's own generator where it was.
    render::RandomGenerator g = G().random;
    const int ry = g.Random(3), rx = g.Random(3), ry2 = g.Random(3), rx2 = g.Random(3);
    if (ry != rx && ry2 != rx2) break;
  }
  // Seeds again from the time of day just found, so the copy below foretells the numbers
  // EngineFlames will draw.
  BeginFrame();
  render::RandomGenerator g = G().random;
  const int ry = g.Random(3), rx = g.Random(3), ry2 = g.Random(3), rx2 = g.Random(3);
  S().PlayerX = 300;
  S().PlayerY = 400;
  S().BlinkPhase = 0;
  S().AfterburnerCycle = 12;
  battle::EngineFlames(G());
  // The base offsets are (7, 64) and (37, 94). Jitter can bring the second flame's top as close as
  // 30 - 2 = 28 rows below the first one's, hence the 28 rows checked.
  EXPECT_TRUE(Shows("Form4.Image7", 307 + rx, 464 + ry, 28)) << rx << "," << ry;
  EXPECT_TRUE(Shows("Form4.Image7", 337 + rx2, 494 + ry2)) << rx2 << "," << ry2;
}

// The glow needs both a running repairer and blink phase 1; the other two rows each lack one of
// these and must show the plain ship at the same corner.
TEST_F(PlayerTest, TheRepairerGlowCoversTheShipOnBlinkPhaseOne) {
  struct Case {
    int repairer, blink;
    const char* shown;
  };
  for (const Case& c :
       {Case{5, 1, "Form4.Image5"}, Case{5, 0, "Form3.Image5"}, Case{0, 1, "Form3.Image5"}}) {
    BeginFrame();
    S().PlayerX = 250;
    S().PlayerY = 300;
    S().RepairerCycle = c.repairer;
    S().BlinkPhase = c.blink;
    battle::PlayerShip(G());
    EXPECT_TRUE(Shows(c.shown, 250, 300)) << "repairer " << c.repairer << ", blink " << c.blink;
  }
}

}  // namespace
}  // namespace talvek::testing
