#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/phases.h"
#include "game/frame_cycle.h"
#include "render/colour.h"
#include "tests/support/game_fixture.h"

namespace talvek::testing {
namespace {

class DamageTest : public GameTest {
 protected:
  DamageTest() {
    G().Form1.Button1Click();
    G().Form2.Image1Click();  // on the battle screen, its timer running
    S().HitBlastAX = 0;
    S().HitBlastBX = 0;
    S().PlayerX = 300;
    S().PlayerY = 400;
    S().PlayerVelX = 0;
    S().PlayerVelY = 0;
  }

  void StartFrame() {
    game::BeginFrame(G(), G().Form4);
    battle::ClearPlayfield(G());
    host_.sounds.clear();
  }

  bool Sounded(const std::string& call) {
    return std::find(host_.sounds.begin(), host_.sounds.end(), call) != host_.sounds.end();
  }

  bool Won() { return G().Form6.Visible() && G().Form6.Timer1.Enabled(); }
  bool Lost() { return G().Form5.Visible() && G().Form5.Timer1.Enabled(); }
  bool StillFighting() { return G().Form4.Visible() && G().Form4.Timer1.Enabled(); }

  // Whether every opaque pixel of the picture is on the frame with its top-left corner at
  // (left, top); the picture must lie inside the window.
  bool Shows(const char* name, int left, int top) {
    const render::Picture& p = G().pictures.Get(name);
    for (int y = 0; y < p.Height(); ++y) {
      for (int x = 0; x < p.Width(); ++x) {
        if (p.IsKeyed() && p.At(x, y) == p.KeyPixel()) continue;
        if ((G().FrameSurface.PixelAt(left + x, top + y) & 0xffffff) != (p.At(x, y) & 0xffffff)) {
          return false;
        }
      }
    }
    return true;
  }
};

// ---- The boss -----------------------------------------------------------------------------

struct Pools {
  int shield, armour, structure;
  friend bool operator==(const Pools&, const Pools&) = default;
};

void PrintTo(const Pools& p, std::ostream* os) {
  *os << "{" << p.shield << ", " << p.armour << ", " << p.structure << "}";
}

struct CascadeCase {
  const char* name;
  int damage;  // added to the boss's blast drain or taken as the player's damage
  Pools before, after;
  bool destroyed;
};

void PrintTo(const CascadeCase& c, std::ostream* os) {
  *os << c.name;
}

class BossCascadeTest : public DamageTest, public ::testing::WithParamInterface<CascadeCase> {};

TEST_P(BossCascadeTest, OverflowsShieldIntoArmourIntoStructureAndWinsBelowOne) {
  const CascadeCase& c = GetParam();
  S().BossShield = c.before.shield - c.damage;
  S().BossArmour = c.before.armour;
  S().BossStructure = c.before.structure;
  S().BeamOnPlayer = 1;
  StartFrame();
  battle::BossDamage(G());
  EXPECT_EQ((Pools{S().BossShield, S().BossArmour, S().BossStructure}), c.after);
  EXPECT_EQ(Won(), c.destroyed);
  EXPECT_EQ(Sounded("MediaPlayer9.Stop"), c.destroyed);
  EXPECT_EQ(StillFighting(), !c.destroyed);
  EXPECT_EQ(S().BeamOnPlayer, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BossCascadeTest,
    ::testing::Values(CascadeCase{"shield holds", 5, {10, 10, 50}, {5, 10, 50}, false},
                      CascadeCase{"into armour", 15, {10, 10, 50}, {0, 5, 50}, false},
                      CascadeCase{"into structure", 25, {10, 10, 50}, {0, 0, 45}, false},
                      CascadeCase{"one point left", 25, {10, 10, 6}, {0, 0, 1}, false},
                      CascadeCase{"destroyed at zero", 26, {10, 10, 6}, {0, 0, 0}, true},
                      // The boss's tests run on every tick, reached by this tick's damage or not.
                      CascadeCase{"no damage, no structure", 0, {5, 0, 0}, {5, 0, 0}, true},
                      CascadeCase{"armour below zero", 0, {3, -4, 10}, {3, 0, 6}, false}));

TEST_F(DamageTest, TheBlastDrainIsTakenBeforeTheCascade) {
  S().HitBlastAX = 500;
  S().HitBlastBX = 700;
  S().BossShield = 3;
  S().BossArmour = 10;
  S().BossStructure = 50;
  StartFrame();
  battle::BossDamage(G());
  EXPECT_EQ((Pools{S().BossShield, S().BossArmour, S().BossStructure}), (Pools{0, 9, 50}));
}

// ---- The player ---------------------------------------------------------------------------

class PlayerCascadeTest : public DamageTest, public ::testing::WithParamInterface<CascadeCase> {};

TEST_P(PlayerCascadeTest, OverflowsShieldIntoArmourIntoStructureAndLosesBelowOne) {
  const CascadeCase& c = GetParam();
  S().PlayerDamage = c.damage;
  S().PlayerShield = c.before.shield;
  S().PlayerArmour = c.before.armour;
  S().PlayerStructure = c.before.structure;
  StartFrame();
  battle::PlayerDamage(G());
  EXPECT_EQ((Pools{S().PlayerShield, S().PlayerArmour, S().PlayerStructure}), c.after);
  EXPECT_EQ(Lost(), c.destroyed);
  EXPECT_EQ(Sounded("MediaPlayer9.Stop"), c.destroyed);
  EXPECT_EQ(StillFighting(), !c.destroyed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerCascadeTest,
    ::testing::Values(
        CascadeCase{"no damage", 0, {50, 250, 50}, {50, 250, 50}, false},
        CascadeCase{"shield holds", 10, {50, 250, 50}, {40, 250, 50}, false},
        CascadeCase{"shield emptied exactly", 50, {50, 250, 50}, {0, 250, 50}, false},
        CascadeCase{"into armour", 10, {3, 250, 50}, {0, 243, 50}, false},
        CascadeCase{"armour emptied exactly", 10, {3, 7, 50}, {0, 0, 50}, false},
        CascadeCase{"through both at once", 10, {3, 0, 50}, {0, 0, 43}, false},
        CascadeCase{"one point left", 8, {0, 0, 9}, {0, 0, 1}, false},
        CascadeCase{"destroyed at zero", 9, {0, 0, 9}, {0, 0, 0}, true},
        // The structure is tested only on a tick whose damage reached it.
        CascadeCase{"shield holds, no structure", 5, {50, 250, 0}, {45, 250, 0}, false},
        CascadeCase{"armour holds, no structure", 5, {0, 250, 0}, {0, 245, 0}, false}));

TEST_F(DamageTest, TheShipFlashesRedOnlyOnBlinkPhaseOneOfATickWithDamage) {
  struct Case {
    int damage, blink;
    bool flashed;
  };
  for (const Case& c : {Case{1, 1, true}, Case{1, 0, false}, Case{0, 1, false}}) {
    S().PlayerDamage = c.damage;
    S().BlinkPhase = c.blink;
    S().PlayerShield = 100;
    StartFrame();
    battle::PlayerDamage(G());
    EXPECT_EQ(Shows("Form4.Image18", 300, 400), c.flashed) << c.damage << ", " << c.blink;
  }
}

TEST_F(DamageTest, TheShieldRegainsAPointWhenTheSlowTickFallsOnBlinkOneAndIsCappedAlways) {
  struct Case {
    int tickPhase, blink, shield, after;
  };
  for (const Case& c : {Case{5, 1, 50, 51}, Case{5, 0, 50, 50}, Case{4, 1, 50, 50},
                        Case{5, 1, 100, 100}, Case{0, 0, 130, 100}}) {
    S().TickPhase = c.tickPhase;
    S().BlinkPhase = c.blink;
    S().PlayerShield = c.shield;
    battle::PlayerShieldRegeneration(G());
    EXPECT_EQ(S().PlayerShield, c.after) << c.tickPhase << ", " << c.blink << ", " << c.shield;
  }
}

// ---- Whole ticks --------------------------------------------------------------------------

TEST_F(DamageTest, TheTickThatDestroysTheBossRunsOnToItsEnd) {
  S().FrigatesLeft = 0;
  S().TickPhase = 10;
  S().BossShield = 0;
  S().BossArmour = 0;
  S().BossStructure = 0;
  S().PlayerShield = 150;
  host_.sounds.clear();
  Tick(G().Form4);
  EXPECT_TRUE(Won());
  EXPECT_FALSE(G().Form4.Visible());
  EXPECT_FALSE(G().Form4.Timer1.Enabled());
  EXPECT_EQ(S().PlayerShield, 100) << "the shield cap after the win still runs";
  EXPECT_EQ(host_.presented.back(), &G().Form4) << "the frame is still painted";
}

TEST_F(DamageTest, AFrigatesZapOnABareHullEndsTheBattleInDefeat) {
  S().Level = 2;
  S().FrigatesLeft = 3;
  S().PlayerShield = 0;
  S().PlayerArmour = 0;
  S().PlayerStructure = 1;
  S().TickPhase = 10;
  // The gun, after the frigate's move, 100 pixels right of the ship's zap target.
  S().FrigateX = 300 + 88 + 100 - 96 + 15;
  S().FrigateY = 400 + 56 - 25 - 9;
  host_.sounds.clear();
  Tick(G().Form4);
  EXPECT_EQ(S().PlayerStructure, 0);
  EXPECT_TRUE(Lost());
  EXPECT_FALSE(G().Form4.Timer1.Enabled());
  EXPECT_TRUE(Sounded("MediaPlayer9.Stop"));
}

// The approach wave's damage of the hand-over tick is cleared by the boss weapons that fire
// in that same tick, whatever the level.
TEST_F(DamageTest, TheFrigatesZapOnTheHandOverTickCostsNothing) {
  // A narrow window keeps the new frigate's gun, at a random column of its right half, within
  // reach of the ship's zap target.
  G().Form4.SetClientSize(400, 800);
  for (int level = 1; level <= 5; ++level) {
    S().Level = level;
    S().FrigatesLeft = 1;
    S().FrigateX = -300;  // replaced now: the wave ends in this tick
    S().PlayerX = 300;
    S().PlayerY = 105;
    S().PlayerShield = 100;
    S().BoostRing = 501;
    S().TickPhase = 10;
    S().BlinkPhase = 0;  // 1 after the flip: the zap in reach shows and sounds
    S().BossX = 3000;    // the boss's own weapons aim from far off screen
    S().BossY = 3000;
    host_.sounds.clear();
    Tick(G().Form4);
    EXPECT_EQ(S().FrigatesLeft, 0);
    EXPECT_TRUE(Sounded("MediaPlayer8.Play")) << "the zap was in reach";
    EXPECT_EQ(S().PlayerShield, 100) << "level " << level;
  }
}

}  // namespace
}  // namespace talvek::testing
