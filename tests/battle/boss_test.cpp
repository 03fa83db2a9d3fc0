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

namespace colour = render::colour;
using battle::GameState;
using battle::Int;

// The boss's phases run on their own, as the tick runs them: each call starts a fresh frame.
class BossTest : public GameTest {
 protected:
  BossTest() {
    G().Form1.Button1Click();
    G().Form2.Image1Click();  // on the battle screen
    S().FrigatesLeft = 0;
    S().BossX = 700;
    S().BossY = 150;
  }
  void BeginTick() {
    game::BeginFrame(G(), G().Form4);
    host_.sounds.clear();
  }
  render::Pixel At(int x, int y) { return G().FrameSurface.PixelAt(x, y); }
};

std::vector<std::string> CueOf(const std::string& channel) {
  return {channel + ".Stop", channel + ".Rewind", channel + ".Play"};
}

// ---- Drift ------------------------------------------------------------------------------------

using BossDriftTest = BossTest;

TEST_F(BossDriftTest, TurnsOnlyOncePastABound) {
  // In a 1280 x 1024 window the box is 500..780 across and 100..424 down.
  struct Case {
    Int x, y, stepX, stepY;
    Int wantX, wantY, wantStepX, wantStepY;
  };
  const Case cases[] = {
      {700, 150, 1, 1, 701, 151, 1, 1},    // start of a level
      {779, 150, 1, 1, 780, 151, 1, 1},    // on the right bound: no turn yet
      {780, 150, 1, 1, 781, 151, -1, 1},   // one past it
      {501, 150, -1, 1, 500, 151, -1, 1},  // on the left bound
      {500, 150, -1, 1, 499, 151, 1, 1},   // one past it
      {700, 423, 1, 1, 701, 424, 1, 1},    // on the lower bound
      {700, 424, 1, 1, 701, 425, 1, -1},   // one past it
      {700, 100, 1, -1, 701, 99, 1, 1},    // one past the upper bound
      {780, 424, 1, 1, 781, 425, -1, -1},  // a corner turns both ways
  };
  G().Form4.SetClientSize(1280, 1024);
  for (const Case& c : cases) {
    S().BossX = c.x;
    S().BossY = c.y;
    S().BossStepX = c.stepX;
    S().BossStepY = c.stepY;
    battle::BossMovement(G());
    EXPECT_EQ(S().BossX, c.wantX) << c.x << "," << c.y;
    EXPECT_EQ(S().BossY, c.wantY) << c.x << "," << c.y;
    EXPECT_EQ(S().BossStepX, c.wantStepX) << c.x << "," << c.y;
    EXPECT_EQ(S().BossStepY, c.wantStepY) << c.x << "," << c.y;
  }
}

TEST_F(BossDriftTest, BouncesOnePixelPastEachBoundOrJittersInASmallWindow) {
  struct Case {
    int width, height;
    Int minX, maxX, minY, maxY;
  };
  const Case cases[] = {
      {1280, 1024, 499, 781, 99, 425},
      {1024, 768, 700, 701, 99, 169},    // the start column lies beyond the right bound
      {1600, 700, 499, 1101, 150, 151},  // the start row lies beyond the lower bound
  };
  for (const Case& c : cases) {
    G().Form4.SetClientSize(c.width, c.height);
    S().BossX = 700;
    S().BossY = 150;
    S().BossStepX = 1;
    S().BossStepY = 1;
    Int minX = S().BossX, maxX = S().BossX, minY = S().BossY, maxY = S().BossY;
    for (int tick = 0; tick < 3000; ++tick) {
      battle::BossMovement(G());
      minX = std::min(minX, S().BossX);
      maxX = std::max(maxX, S().BossX);
      minY = std::min(minY, S().BossY);
      maxY = std::max(maxY, S().BossY);
    }
    EXPECT_EQ(minX, c.minX) << c.width << "x" << c.height;
    EXPECT_EQ(maxX, c.maxX) << c.width << "x" << c.height;
    EXPECT_EQ(minY, c.minY) << c.width << "x" << c.height;
    EXPECT_EQ(maxY, c.maxY) << c.width << "x" << c.height;
  }
}

// ---- Beam and web -----------------------------------------------------------------------------

enum class Line { Beam, Web };

struct LineCase {
  Int level;
  Line line;
  Int GameState::*timer;
  Int GameState::*otherTimer;
  int firstOn;  // the call, counted from 0 with the timer at 0, that switches the line on
  int offTicks;
  std::string channel;
};

// Timers from 0: the beams and the level-2 web count down before the restart test, the later
// webs after it.
const LineCase kLines[] = {
    {1, Line::Beam, &GameState::BeamTimer, &GameState::WebTimer, 100, 101, "MediaPlayer3"},
    {4, Line::Beam, &GameState::BeamTimer, &GameState::WebTimer, 200, 201, "MediaPlayer3"},
    {2, Line::Web, &GameState::BeamTimer, &GameState::WebTimer, 100, 101, "MediaPlayer7"},
    {4, Line::Web, &GameState::WebTimer, &GameState::BeamTimer, 151, 151, "MediaPlayer7"},
    {5, Line::Web, &GameState::WebTimer, &GameState::BeamTimer, 151, 151, "MediaPlayer3"},
};

std::string Name(const LineCase& c) {
  return (c.line == Line::Beam ? "beam, level " : "web, level ") + std::to_string(c.level);
}

class BossLineTest : public BossTest {
 protected:
  void Run(Line line) { line == Line::Beam ? battle::Beam(G()) : battle::Web(G()); }
};

TEST_F(BossLineTest, OnForTheDrawnTimeThenOffUntilTheThresholdWithACueAtEachStart) {
  for (const LineCase& c : kLines) {
    S().Level = c.level;
    S().*c.timer = 0;
    S().*c.otherTimer = 0;
    // Long enough for the line to come on three times.
    const int calls = c.firstOn + 2 * (99 + c.offTicks) + 1;
    std::vector<int> onTicks, cueTicks;
    int onTime = 0;
    for (int n = 0; n < calls; ++n) {
      BeginTick();
      if (n == c.firstOn) {
        render::RandomGenerator predicted = G().random;
        onTime = predicted.Random(50) + 50;
      }
      // The damage step clears the beam flag before the weapons; a web must leave the flag the
      // level-4 beam just set, and only the level-2 web clears it.
      S().BeamOnPlayer = c.line == Line::Web ? 1 : 0;
      S().PlayerVelX = 64;
      Run(c.line);
      const bool on = c.line == Line::Beam ? S().BeamOnPlayer == 1 : S().PlayerVelX == 32;
      if (on) onTicks.push_back(n);
      if (!host_.sounds.empty()) {
        EXPECT_EQ(host_.sounds, CueOf(c.channel)) << Name(c) << ", call " << n;
        cueTicks.push_back(n);
      }
      if (c.line == Line::Beam) {
        EXPECT_EQ(S().PlayerVelX, 64) << Name(c);
      } else {
        EXPECT_EQ(S().BeamOnPlayer, c.level == 2 ? 0 : 1) << Name(c);
      }
    }
    // Every tick draws the same on-time, since each reseeds from the same clock.
    std::vector<int> wantOn, wantCue;
    for (int n = c.firstOn; n < calls; ++n) {
      const int intoCycle = (n - c.firstOn) % (onTime + c.offTicks);
      if (intoCycle < onTime) wantOn.push_back(n);
      if (intoCycle == 0) wantCue.push_back(n);
    }
    EXPECT_EQ(onTicks, wantOn) << Name(c);
    EXPECT_EQ(cueTicks, wantCue) << Name(c);
    EXPECT_EQ(S().*c.otherTimer, 0) << Name(c) << ": the other line's timer stands still";
  }
}

TEST_F(BossLineTest, RunsFromTheLevelsGunPointToTheShipsCentreInBlinkingColours) {
  struct Case {
    Int level;
    Line line;
    Int gunX, gunY;
    render::Colour steady, blink;
  };
  const Case cases[] = {
      {1, Line::Beam, 290, 218, colour::Maroon, colour::Red},
      {4, Line::Beam, 348, 166, colour::Maroon, colour::Red},
      {2, Line::Web, 403, 130, colour::Teal, colour::Blue},
      {4, Line::Web, 480, 201, colour::Blue, colour::Teal},
      {5, Line::Web, 263, 210, colour::Blue, colour::Teal},
  };
  for (const Case& c : cases) {
    for (Int blinkPhase : {0, 1}) {
      const std::string name =
          "level " + std::to_string(c.level) + ", blink " + std::to_string(blinkPhase);
      BeginTick();
      S().Level = c.level;
      S().BeamTimer = 10;
      S().WebTimer = 10;
      S().BlinkPhase = blinkPhase;
      // The ship's centre level with the gun, so the line is one row.
      const int y = S().BossY + c.gunY;
      S().PlayerX = 100;
      S().PlayerY = y - 56;
      Run(c.line);
      const render::Pixel pen = render::ToPixel(blinkPhase == 1 ? c.blink : c.steady);
      EXPECT_EQ(At(S().BossX + c.gunX, y), pen) << name << ": the gun point";
      EXPECT_NE(At(S().BossX + c.gunX + 1, y), pen) << name;
      EXPECT_EQ(At(182, y), pen) << name;
      EXPECT_NE(At(181, y), pen) << name << ": the centre, the line's end, is left out";
    }
  }
}

TEST_F(BossLineTest, WebHalvesTheVelocityTowardsZero) {
  struct Case {
    Int velocity, halved;
  };
  S().Level = 5;
  for (const Case& c : {Case{7, 3}, Case{-7, -3}, Case{1, 0}, Case{-1, 0}, Case{-64, -32}}) {
    BeginTick();
    S().WebTimer = 10;
    S().PlayerVelX = c.velocity;
    S().PlayerVelY = -c.velocity;
    battle::Web(G());
    EXPECT_EQ(S().PlayerVelX, c.halved) << c.velocity;
    EXPECT_EQ(S().PlayerVelY, -c.halved) << c.velocity;
  }
}

TEST_F(BossLineTest, LevelFourBeamAndWebCanBeOnTogether) {
  BeginTick();
  S().Level = 4;
  S().BeamTimer = 30;
  S().WebTimer = 1;
  S().BeamOnPlayer = 0;
  S().PlayerVelX = 9;
  battle::Beam(G());
  battle::Web(G());
  EXPECT_EQ(S().BeamOnPlayer, 1);
  EXPECT_EQ(S().PlayerVelX, 4);
  EXPECT_EQ(S().BeamTimer, 29);
  EXPECT_EQ(S().WebTimer, 0);
}

}  // namespace
}  // namespace talvek::testing
