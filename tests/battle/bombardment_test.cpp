#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/phases.h"
#include "game/frame_cycle.h"
#include "render/colour.h"
#include "render/random.h"
#include "tests/support/game_fixture.h"

namespace talvek::testing {
namespace {

namespace colour = render::colour;

const std::vector<std::string> kBombCue = {"MediaPlayer5.Stop", "MediaPlayer5.Rewind",
                                           "MediaPlayer5.Play"};

class BombardmentTest : public GameTest {
 protected:
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 800;
  // Level 3's gun sits at (BossX + 389, BossY + 204): row 304, the row of the test target.
  static constexpr int kBossX = 600;
  static constexpr int kBossY = 100;
  static constexpr int kTargetX = 300;
  static constexpr int kTargetY = 304;

  BombardmentTest() {
    G().Form4.SetClientSize(kWidth, kHeight);
    S().Level = 3;
    S().FrigatesLeft = 0;
    S().BossX = kBossX;
    S().BossY = kBossY;
    for (std::size_t i = 0; i < 6; ++i) Idle(i);
    S().PlayerX = -1000;  // out of every explosion's reach unless a test brings it in
    S().PlayerY = -1000;
    StartFrame();
  }

  void StartFrame() {
    game::BeginFrame(G(), G().Form4);
    host_.sounds.clear();
  }
  // Between explosion and next target: nothing shows and nothing is drawn at random.
  void Idle(std::size_t i) {
    S().BombFuse[i] = -10;
    S().BombBlastFrame[i] = 0;
  }
  // A target whose fuse reads `fuse` after this tick's burn.
  void Arm(std::size_t i, int x, int y, int fuse) {
    S().BombX[i] = x;
    S().BombY[i] = y;
    S().BombFuse[i] = fuse + 2;
  }
  void Explode(std::size_t i, int blastX, int blastY, int frame) {
    S().BombBlastX[i] = blastX;
    S().BombBlastY[i] = blastY;
    S().BombBlastFrame[i] = frame;
  }
  void Run(int targets = 6) { battle::Bombardment(G(), targets); }
  render::Pixel At(int x, int y) { return G().FrameSurface.PixelAt(x, y); }

  // Every opaque pixel of the picture shows at (x, y).
  ::testing::AssertionResult Shows(const char* name, int x, int y) {
    const render::Picture& p = G().pictures.Get(name);
    for (int py = 0; py < p.Height(); ++py)
      for (int px = 0; px < p.Width(); ++px) {
        if (p.At(px, py) == p.KeyPixel()) continue;
        if (At(x + px, y + py) != p.At(px, py))
          return ::testing::AssertionFailure() << name << " differs at " << px << ", " << py;
      }
    return ::testing::AssertionSuccess();
  }
};

TEST_F(BombardmentTest, ABombRunsCrossShotDetonationExplosionAndNewTarget) {
  // Ticks counted from the one that shows the new target's fuse at full length.
  struct Case {
    int firstFuse, detonationTick, nextTargetTick;
  };
  for (const Case& c : {Case{20, 9, 26}, Case{21, 10, 26}, Case{27, 13, 29}}) {
    SCOPED_TRACE("fuse " + std::to_string(c.firstFuse));
    Arm(0, kTargetX, kTargetY, c.firstFuse);
    S().BombBlastFrame[0] = 0;
    for (int tick = 0; tick < c.nextTargetTick; ++tick) {
      SCOPED_TRACE("tick " + std::to_string(tick));
      for (std::size_t i = 1; i < 6; ++i) Idle(i);  // no random targets in the picture
      StartFrame();
      Run();
      const int fuse = c.firstFuse - 2 * tick;
      ASSERT_EQ(S().BombFuse[0], fuse);
      const bool shotLine = tick == c.detonationTick - 1 || tick == c.detonationTick;
      EXPECT_EQ(At(700, kTargetY) == render::ToPixel(colour::Aqua), shotLine);
      if (tick < c.detonationTick) {
        EXPECT_EQ(At(kTargetX, kTargetY - fuse), render::ToPixel(colour::White));
      }
      const int framesLeft =
          tick < c.detonationTick ? 0 : std::max(0, 9 - (tick - c.detonationTick));
      EXPECT_EQ(S().BombBlastFrame[0], framesLeft);
    }
    EXPECT_EQ(S().BombBlastX[0], kTargetX - 25);
    EXPECT_EQ(S().BombBlastY[0], kTargetY - 25);
    StartFrame();
    Run();
    EXPECT_GE(S().BombFuse[0], 20);
    EXPECT_LE(S().BombFuse[0], 27);
  }
}

TEST_F(BombardmentTest, NewTargetsAreRandomOrNowAndThenAimedAtTheShip) {
  // aimDraw: the last draw of the targeting, from 0 to 99; -1 for any that does not aim.
  struct Case {
    const char* name;
    int aimDraw;
    bool aimed;
    int height;
  };
  const Case cases[] = {{"random", -1, false, kHeight},
                        {"random, one short of aiming", 90, false, kHeight},
                        {"aimed", 91, true, kHeight},
                        {"random in a window without rows to choose from", -1, false, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G().Form4.SetClientSize(kWidth, c.height);
    int fuse = 0, x = 0, y = 0;
    const std::uint32_t seed = SeedWhere([&](render::RandomGenerator& g) {
      fuse = g.Random(8) + 20;
      x = g.Random(700) + 1;
      y = g.Random(c.height - 240) + 120;
      const int aim = g.Random(100);
      return c.aimDraw < 0 ? aim <= 90 : aim == c.aimDraw;
    });
    S().BombFuse[0] = -30;  // falls below -30 this tick
    S().PlayerX = 400;
    S().PlayerY = 500;
    StartFrame();
    G().random.Seed(seed);
    Run();
    EXPECT_EQ(S().BombFuse[0], fuse);
    EXPECT_EQ(S().BombX[0], c.aimed ? 485 : x);
    EXPECT_EQ(S().BombY[0], c.aimed ? 550 : y);
  }
  EXPECT_EQ(S().BombY[0], 120);  // the low window's target row, whatever the seed
}

TEST_F(BombardmentTest, ExplosionsShowTheirTenFramesFromFlameToSmoke) {
  for (int frame = 10; frame >= 1; --frame) {
    Explode(0, 400, 300, frame);
    StartFrame();
    Run();
    const std::string picture = "Form4.Image" + std::to_string(18 - frame);
    EXPECT_TRUE(Shows(picture.c_str(), 400, 300)) << "frame " << frame;
    EXPECT_EQ(S().BombBlastFrame[0], frame - 1);
  }
}

TEST_F(BombardmentTest, AnExplosionHurtsAShipThatStayedWhereItWasAimedAt) {
  // The aim point is (PlayerX + 85, PlayerY + 50) at the targeting; the ship then moves by
  // (dx, dy) before the explosion.
  struct Case {
    int dx, dy;
    bool hurt;
  };
  const Case cases[] = {{0, 0, true},   {-99, 0, true},  {-100, 0, false}, {49, 0, true},
                        {50, 0, false}, {0, -105, true}, {0, -106, false}, {0, 43, true},
                        {0, 44, false}, {49, 43, true},  {50, 44, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "moved by " << c.dx << ", " << c.dy);
    Explode(0, 300 + 85 - 25, 400 + 50 - 25, 10);
    S().PlayerX = 300 + c.dx;
    S().PlayerY = 400 + c.dy;
    S().PlayerDamage = 5;  // on level 3 the bombardment collects the tick's damage from 0
    StartFrame();
    Run();
    EXPECT_EQ(S().PlayerDamage, c.hurt ? 1 : 0);
  }
}

TEST_F(BombardmentTest, EveryFrameOfEveryOverlappingExplosionCosts1) {
  Explode(0, 360, 425, 10);
  Explode(3, 370, 430, 10);
  S().PlayerX = 300;
  S().PlayerY = 400;
  int total = 0;
  for (int tick = 0; tick < 12; ++tick) {
    StartFrame();
    Run();
    total += S().PlayerDamage;
  }
  EXPECT_EQ(total, 20);
}

TEST_F(BombardmentTest, TheLevelsDifferInGunSoundingBombsAndDamageCount) {
  struct Case {
    int level, bombs;
    int gunX, gunY;
    std::vector<std::size_t> sounding;
    int damageBefore;
  };
  const Case cases[] = {{3, 6, 389, 204, {1, 5}, 0}, {5, 5, 462, 326, {0, 2}, 3}};
  for (const Case& c : cases) {
    for (std::size_t bomb = 0; bomb < static_cast<std::size_t>(c.bombs); ++bomb) {
      SCOPED_TRACE(::testing::Message() << "level " << c.level << ", bomb " << bomb);
      S().Level = c.level;
      for (std::size_t i = 0; i < 6; ++i) Idle(i);
      Arm(bomb, kTargetX, 600, 2);  // detonates this tick
      S().PlayerX = kTargetX - 85;  // in the explosion
      S().PlayerY = 600 - 56;
      S().PlayerDamage = 3;  // on level 5 the drones' damage of the tick
      StartFrame();
      Run(c.bombs);
      const bool sounds = std::find(c.sounding.begin(), c.sounding.end(), bomb) != c.sounding.end();
      EXPECT_EQ(host_.sounds, sounds ? kBombCue : std::vector<std::string>{});
      EXPECT_EQ(At(kBossX + c.gunX, kBossY + c.gunY), render::ToPixel(colour::Aqua));
      EXPECT_EQ(S().PlayerDamage, c.damageBefore + 1);
    }
  }
}

TEST_F(BombardmentTest, LaterDrawingCoversEarlierWithinABombAndAcrossBombs) {
  // Bomb 1 on the tick with fuse 4: its shot line, coming from the gun on the right along
  // row 304, covers its cross's right arm.
  Arm(1, kTargetX, kTargetY, 4);
  // Bomb 4 detonates beside it: its explosion covers its own shot line.
  Arm(4, 900, kTargetY, 2);
  // Bomb 5's cross runs through bomb 0's explosion.
  Explode(0, 500, 500, 6);
  Arm(5, 525, 525, 20);
  StartFrame();
  Run();
  EXPECT_EQ(At(kTargetX + 1, kTargetY), render::ToPixel(colour::Aqua));
  EXPECT_EQ(At(kTargetX - 1, kTargetY), render::ToPixel(colour::White));
  EXPECT_TRUE(Shows("Form4.Image8", 900 - 25, kTargetY - 25));
  EXPECT_EQ(At(525, 510), render::ToPixel(colour::White));
  EXPECT_EQ(At(510, 525), render::ToPixel(colour::White));
}

TEST_F(BombardmentTest, CrossesShowOverTheTopBandInABattleTick) {
  G().Form1.Button1Click();
  G().Form2.Image1Click();
  S().Level = 3;
  S().FrigatesLeft = 0;
  Arm(0, 600, 110, 20);  // an aimed shot near the top: the upper arm reaches row 90
  Tick(G().Form4);
  EXPECT_EQ(At(600, 95), render::ToPixel(colour::White));
  EXPECT_EQ(At(602, 95), render::ToPixel(colour::Black));
}

}  // namespace
}  // namespace talvek::testing
