#include <gtest/gtest.h>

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

const std::vector<std::string> kZapCue = {"MediaPlayer8.Stop", "MediaPlayer8.Rewind",
                                          "MediaPlayer8.Play"};

class DronesTest : public GameTest {
 protected:
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 800;  // bounces beyond x = 1080 and y = 670

  DronesTest() {
    G().Form4.SetClientSize(kWidth, kHeight);
    S().Level = 2;
    S().FrigatesLeft = 0;
    for (std::size_t i = 0; i < 5; ++i) Park(i);
    PlaceShipCentre(-1000, -1000);  // out of every drone's reach unless a test brings it in
    StartFrame();
  }

  void StartFrame() {
    game::BeginFrame(G(), G().Form4);
    host_.sounds.clear();
  }
  void Place(std::size_t i, int x, int y, int stepX, int stepY) {
    S().DroneActive[i] = 1;
    S().DroneX[i] = x;
    S().DroneY[i] = y;
    S().DroneStepX[i] = stepX;
    S().DroneStepY[i] = stepY;
  }
  // In flight in the middle of the field, where a drone neither bounces nor draws at random
  // before its heading draw.
  void Park(std::size_t i) { Place(i, 200 + 40 * static_cast<int>(i), 600, 1, 1); }
  void PlaceShipCentre(int x, int y) {
    S().PlayerX = x - 81;
    S().PlayerY = y - 56;
  }
  void Run(int drones = 5) { battle::Drones(G(), drones); }
  render::Pixel At(int x, int y) { return G().FrameSurface.PixelAt(x, y); }
};

TEST_F(DronesTest, AllDronesOfTheLevelLeaveTheDroneBayTogether) {
  struct Case {
    int level, drones, bayX, bayY;
  };
  for (const Case& c : {Case{2, 5, 519, 225}, Case{5, 3, 200, 99}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    S().Level = c.level;
    S().BossX = 300;
    S().BossY = 150;
    S().DroneActive = {};
    S().DroneX[3] = S().DroneX[4] = 777;  // left from level 2; level 5 does not touch them
    StartFrame();
    render::RandomGenerator twin = G().random;
    Run(c.drones);
    for (std::size_t i = 0; i < static_cast<std::size_t>(c.drones); ++i) {
      const int launchStepX = 2 * static_cast<int>(i) + 4;
      const int launchStepY = 3 - twin.Random(6);
      EXPECT_EQ(S().DroneActive[i], 1) << i;
      EXPECT_EQ(S().DroneX[i], 300 + c.bayX + launchStepX) << i;
      EXPECT_EQ(S().DroneY[i], 150 + c.bayY + launchStepY) << i;
    }
    // Still close together, the discs overlap; the last one drawn lies on top.
    const auto last = static_cast<std::size_t>(c.drones - 1);
    EXPECT_EQ(At(S().DroneX[last], S().DroneY[last]), render::ToPixel(colour::Silver));
    for (std::size_t i = static_cast<std::size_t>(c.drones); i < 5; ++i) {
      EXPECT_EQ(S().DroneActive[i], 0) << i;
      EXPECT_EQ(S().DroneX[i], 777) << i;
    }
  }
}

TEST_F(DronesTest, ADroneLaunchedWithoutYStepFirstMovesFlatThenGetsStepFive) {
  // Drone 0's launch draw gives y step 0, and its heading draw (after the five launch draws)
  // keeps its steps.
  const std::uint32_t seed = SeedWhere([](render::RandomGenerator& g) {
    if (3 - g.Random(6) != 0) return false;
    for (int i = 1; i < 5; ++i) g.Random(6);
    return g.Random(100) <= 98;
  });
  S().DroneActive = {};
  S().BossX = 300;
  S().BossY = 150;
  G().random.Seed(seed);
  Run();
  EXPECT_EQ(S().DroneY[0], 150 + 225);
  EXPECT_EQ(S().DroneStepY[0], 5);
  EXPECT_EQ(S().DroneStepX[0], 4);
}

TEST_F(DronesTest, DronesBounceOffTheFieldEdgesAndTheYStepIsClamped) {
  // wantStepY is for the bounce's draw of 0 and of 1; without a draw both are the same.
  struct Case {
    const char* name;
    int x, y, stepX, stepY;
    int wantStepX;
    int wantStepY[2];
    bool bounceDraw;
  };
  const Case cases[] = {
      {"top", 600, 107, 3, -3, 3, {3, 4}, true},
      {"on the top line", 600, 108, 3, -3, 3, {-3, -3}, false},
      {"left", 8, 300, -4, 2, 4, {2, 2}, false},
      {"on the left line", 9, 300, -4, 2, -4, {2, 2}, false},
      {"bottom", 600, 668, 3, 3, 3, {-3, -4}, true},
      {"on the bottom line", 600, 667, 3, 3, 3, {3, 3}, false},
      {"right", 1078, 300, 3, 2, -3, {2, 2}, false},
      {"on the right line", 1077, 300, 3, 2, 3, {2, 2}, false},
      {"top at full speed", 600, 114, 3, -10, 3, {10, 10}, true},
      {"bottom at full speed", 600, 661, 3, 10, 3, {-10, -10}, true},
      {"fast x step is never clamped", 600, 300, 12, 2, 12, {2, 2}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Place(0, c.x, c.y, c.stepX, c.stepY);
    StartFrame();
    render::RandomGenerator twin = G().random;
    const int bounce = c.bounceDraw ? twin.Random(2) : 0;
    ASSERT_LE(twin.Random(100), 98) << "this seed gives drone 0 a new heading";
    Run();
    EXPECT_EQ(S().DroneX[0], c.x + c.stepX);
    EXPECT_EQ(S().DroneY[0], c.y + c.stepY);
    EXPECT_EQ(S().DroneStepX[0], c.wantStepX);
    EXPECT_EQ(S().DroneStepY[0], c.wantStepY[bounce]);
  }
}

TEST_F(DronesTest, ANewHeadingDrawsTheYStepFirstAndShowsFromTheNextMove) {
  // The two draws of the heading, each from -5 to 4; a drawn 0 becomes 5.
  struct Case {
    const char* name;
    bool (*fits)(int drawnY, int drawnX);
  };
  const Case cases[] = {
      {"two different steps", [](int y, int x) { return y != x && y != 0 && x != 0; }},
      {"no x step", [](int y, int x) { return x == 0 && y != 0 && y != 5; }},
      {"no y step", [](int y, int x) { return y == 0 && x != 0 && x != 5; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int drawnY = 0;
    int drawnX = 0;
    const std::uint32_t seed = SeedWhere([&](render::RandomGenerator& g) {
      if (g.Random(100) <= 98) return false;
      drawnY = g.Random(10) - 5;
      drawnX = g.Random(10) - 5;
      return c.fits(drawnY, drawnX);
    });
    Place(0, 600, 300, 3, 2);
    G().random.Seed(seed);
    Run();
    EXPECT_EQ(S().DroneX[0], 603);
    EXPECT_EQ(S().DroneY[0], 302);
    EXPECT_EQ(S().DroneStepY[0], drawnY == 0 ? 5 : drawnY);
    EXPECT_EQ(S().DroneStepX[0], drawnX == 0 ? 5 : drawnX);
  }
}

TEST_F(DronesTest, TheZapRangeIsAnOpenSquareAroundTheDrone) {
  struct Case {
    int dx, dy;
    bool zapped;
  };
  const Case cases[] = {{149, 149, true}, {-149, -149, true}, {149, -149, true}, {150, 0, false},
                        {-150, 0, false}, {0, 150, false},    {0, -150, false},  {150, 150, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ship centre off by " << c.dx << ", " << c.dy);
    Place(0, 800, 400, 0, 0);  // a zero step holds it in place for this tick's move
    PlaceShipCentre(800 + c.dx, 400 + c.dy);
    StartFrame();
    Run();
    EXPECT_EQ(S().PlayerDamage, c.zapped ? 1 : 0);
    EXPECT_EQ(S().DroneZapFlag, c.zapped ? 1 : 0);
  }
}

TEST_F(DronesTest, ZapsCountOnEveryTickAndShowAndSoundOnEverySecond) {
  struct Case {
    bool inRange;
    int blink, beamOnPlayer;
    int wantDamage;
  };
  const Case cases[] = {{true, 0, 0, 5}, {true, 1, 0, 5}, {true, 1, 1, 10}, {false, 1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "in range " << c.inRange << ", blink " << c.blink
                                      << ", beam " << c.beamOnPlayer);
    for (std::size_t i = 0; i < 5; ++i) Place(i, 800 + 10 * static_cast<int>(i), 400, 0, 0);
    PlaceShipCentre(c.inRange ? 900 : -1000, c.inRange ? 400 : -1000);
    S().BlinkPhase = c.blink;
    S().BeamOnPlayer = c.beamOnPlayer;
    S().PlayerDamage = 7;  // the drones are the first to collect damage in their tick
    S().DroneZapFlag = 1;
    StartFrame();
    Run();
    const bool shown = c.inRange && c.blink == 1;
    EXPECT_EQ(S().PlayerDamage, c.wantDamage);
    EXPECT_EQ(S().DroneZapFlag, c.inRange ? 1 : 0);
    EXPECT_EQ(host_.sounds, shown ? kZapCue : std::vector<std::string>{});
    EXPECT_EQ(At(870, 400), render::ToPixel(shown ? colour::Yellow : colour::White));
    EXPECT_EQ(At(800, 400), render::ToPixel(shown ? colour::Yellow : colour::Silver));
  }
}

TEST_F(DronesTest, ZapLinesLieOverEveryDrone) {
  // Drone 0's line to the ship runs along row 400 through drone 1's disc; drone 1's own line
  // leaves from row 402.
  Place(0, 1000, 400, 0, 0);
  Place(1, 1050, 402, 0, 0);
  PlaceShipCentre(1100, 400);
  S().BlinkPhase = 1;
  StartFrame();
  Run();
  EXPECT_EQ(At(1050, 400), render::ToPixel(colour::Yellow));
  EXPECT_EQ(At(1048, 403), render::ToPixel(colour::Silver));  // drone 1's disc off both lines
}

TEST_F(DronesTest, DronesShowOverTheTopBandInABattleTick) {
  G().Form1.Button1Click();
  G().Form2.Image1Click();
  S().Level = 2;
  S().FrigatesLeft = 0;
  Place(0, 600, 50, 4, -2);  // strayed above the field; turns after this tick's move
  PlaceShipCentre(-1000, -1000);
  Tick(G().Form4);
  EXPECT_EQ(At(604, 48), render::ToPixel(colour::Silver));
  EXPECT_EQ(At(604, 60), render::ToPixel(colour::Black));  // the band around it
}

}  // namespace
}  // namespace talvek::testing
