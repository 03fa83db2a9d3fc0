#include "battle/missiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/phases.h"
#include "game/frame_cycle.h"
#include "render/colour.h"
#include "tests/support/game_fixture.h"

namespace talvek::testing {
namespace {

using render::Pixel;
namespace colour = render::colour;

constexpr Pixel kBlack = render::ToPixel(colour::Black);
constexpr Pixel kYellow = render::ToPixel(colour::Yellow);
constexpr Pixel kWhite = render::ToPixel(colour::White);

// The phases of this unit run one at a time on the battle screen, over a frame painted black
// all over, so that every dot, head and blast they draw shows, even in the bands.
class MissilesTest : public GameTest {
 protected:
  MissilesTest() {
    G().Form1.Button1Click();
    G().Form2.Image1Click();
    NewFrame();
    host_.sounds.clear();
  }

  void NewFrame() {
    game::BeginFrame(G(), G().Form4);
    G().FrameSurface.FillRect(0, 0, G().Form4.ClientWidth(), G().Form4.ClientHeight(),
                              colour::Black);
  }

  Pixel At(int x, int y) { return G().FrameSurface.PixelAt(x, y); }

  int Plays(const std::string& channel) {
    return static_cast<int>(
        std::count(host_.sounds.begin(), host_.sounds.end(), channel + ".Play"));
  }

  void NoMissiles() { S().MissileAX = S().MissileAY = S().MissileBX = S().MissileBY = 0; }
};

// ---- Launch and flight -----------------------------------------------------------------------

TEST_F(MissilesTest, GunCycleLaunchesAAt100AndBAt70FromTheShipAndCountsDown) {
  struct Case {
    int gunCycle;
    bool launchA, launchB;
    int after;
  };
  for (const Case& c :
       {Case{100, true, false, 99}, Case{99, false, false, 98}, Case{71, false, false, 70},
        Case{70, false, true, 69}, Case{1, false, false, 0}, Case{0, false, false, 0}}) {
    NoMissiles();
    host_.sounds.clear();
    S().PlayerX = 300;
    S().PlayerY = 700;
    S().GunCycle = c.gunCycle;
    battle::Missiles(G());
    SCOPED_TRACE(c.gunCycle);
    // Launched and moved one step in the same tick.
    EXPECT_EQ(S().MissileAX, c.launchA ? 300 + 136 + 15 : 0);
    EXPECT_EQ(S().MissileAY, c.launchA ? 700 + 21 - 10 : 0);
    EXPECT_EQ(S().MissileBX, c.launchB ? 300 + 160 + 15 : 0);
    EXPECT_EQ(S().MissileBY, c.launchB ? 700 + 28 - 10 : 0);
    EXPECT_EQ(S().GunCycle, c.after);
    std::vector<std::string> cue;
    if (c.launchA || c.launchB)
      cue = {"MediaPlayer2.Stop", "MediaPlayer2.Rewind", "MediaPlayer2.Play"};
    EXPECT_EQ(host_.sounds, cue);
  }
}

TEST_F(MissilesTest, AFullGunCycleFliesBothMissilesUntilTheyLeaveAtTheTop) {
  S().PlayerX = 100;
  S().PlayerY = 600;
  S().GunCycle = 100;
  // By tick: A's y, B's x and B's y after phase 23.
  std::vector<std::array<int, 3>> after(101);
  for (int tick = 1; tick <= 100; ++tick) {
    battle::Missiles(G());
    after[tick] = {S().MissileAY, S().MissileBX, S().MissileBY};
  }
  // A leaves y = 621 at 10 per tick and is gone in tick 53 (y 91); B starts in tick 31.
  EXPECT_EQ(after[52][0], 101);
  EXPECT_EQ(after[53][0], 0);
  EXPECT_EQ(after[30][1], 0);
  EXPECT_EQ(after[31][1], 275);
  EXPECT_EQ(after[82][2], 108);
  EXPECT_EQ(after[83][2], 0);
  EXPECT_EQ(S().GunCycle, 0);
  EXPECT_EQ(Plays("MediaPlayer2"), 2);
  EXPECT_EQ(S().MissileBX, 0);
}

// The spark dots of A, then of B, from the generator in the order dx, dy; each dot is a 2 x 2
// block around the old position, and the head a 5 x 5 disc at the new one.
TEST_F(MissilesTest, FlightDrawsSparksAtTheOldPlaceThenTheHeadAtTheNew) {
  S().GunCycle = 0;
  S().MissileAX = 400;
  S().MissileAY = 500;
  S().MissileBX = 700;
  S().MissileBY = 300;
  render::RandomGenerator draws = G().random;
  std::set<std::pair<int, int>> sparks;
  for (auto [x0, y0] : {std::pair{400, 500}, std::pair{700, 300}}) {
    for (int i = 0; i < 10; ++i) {
      const int dx = draws.Random(10) - 5;
      const int dy = draws.Random(10) - 5;
      for (int x = 0; x < 2; ++x) {
        for (int y = 0; y < 2; ++y) sparks.insert({x0 + dx + x, y0 + dy + y});
      }
    }
  }

  battle::Missiles(G());

  EXPECT_EQ(S().MissileAX, 415);
  EXPECT_EQ(S().MissileAY, 490);
  EXPECT_EQ(S().MissileBX, 715);
  EXPECT_EQ(S().MissileBY, 290);
  for (auto [x0, y0] : {std::pair{400, 500}, std::pair{700, 300}}) {
    for (int x = x0 - 6; x < x0 + 7; ++x) {
      for (int y = y0 - 6; y < y0 + 7; ++y) {
        EXPECT_EQ(At(x, y), sparks.count({x, y}) ? kYellow : kBlack) << x << "," << y;
      }
    }
  }
  for (auto [x, y] : {std::pair{415, 490}, std::pair{715, 290}}) {
    EXPECT_EQ(At(x + 2, y + 2), kWhite);
    EXPECT_EQ(At(x + 2, y), kWhite);
    EXPECT_EQ(At(x + 5, y + 2), kBlack);  // the box's right column is left out
  }
}

// The removal tests the position after the step, strictly: past the right edge, or above row
// 100. A missile that leaves still draws its head this tick.
TEST_F(MissilesTest, MissileIsRemovedOncePastTheRightEdgeOrAboveRow100) {
  G().Form4.SetClientSize(1000, 800);
  NewFrame();
  struct Case {
    int x, y;  // before the step
    bool removed;
  };
  for (const Case& c :
       {Case{500, 110, false}, Case{500, 109, true}, Case{985, 400, false}, Case{986, 400, true}}) {
    NoMissiles();
    S().GunCycle = 0;
    S().MissileAX = c.x;
    S().MissileAY = c.y;
    battle::Missiles(G());
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(S().MissileAX, c.removed ? 0 : c.x + 15);
    EXPECT_EQ(S().MissileAY, c.removed ? 0 : c.y - 10);
    EXPECT_EQ(S().MissileBX, 0);
    EXPECT_EQ(S().MissileBY, 0);
    if (c.x + 17 < 1000) {
      EXPECT_EQ(At(c.x + 17, c.y - 8), kWhite);
    }
  }
}

// Flight goes by y alone: a slot with y of 0 neither moves, nor draws, nor takes sparks from
// the generator, and the removal test clears what is left of it.
TEST_F(MissilesTest, ASlotWithoutYNeitherFliesNorDraws) {
  NoMissiles();
  S().GunCycle = 0;
  S().MissileAX = 400;
  render::RandomGenerator untouched = G().random;
  battle::Missiles(G());
  EXPECT_EQ(S().MissileAX, 0);
  EXPECT_EQ(S().MissileAY, 0);
  for (int x = 390; x < 425; ++x) {
    for (int y = 0; y < 8; ++y) EXPECT_EQ(At(x, y), kBlack) << x << "," << y;
  }
  EXPECT_EQ(G().random.Random(1 << 30), untouched.Random(1 << 30));
}

// ---- Hits on the boss ------------------------------------------------------------------------

TEST_F(MissilesTest, BossBoxesOfEachLevelAreStrictOnAllFourSides) {
  struct Case {
    int level, dx, dy;  // missile offset from the boss's corner
    bool hit;
  };
  const Case cases[] = {
      {1, 264, 110, true},  {1, 263, 200, false}, {1, 496, 336, true},  {1, 497, 200, false},
      {1, 26, 128, true},   {1, 255, 164, true},  {1, 300, 337, false}, {1, 100, 127, false},
      {2, 301, 122, true},  {2, 766, 232, true},  {2, 600, 121, false}, {2, 540, 242, true},
      {2, 756, 300, false}, {2, 600, 384, false}, {3, 178, 76, true},   {3, 352, 100, false},
      {3, 329, 153, true},  {3, 761, 232, true},  {3, 500, 152, false}, {4, 212, 100, true},
      {4, 300, 137, false}, {4, 443, 138, true},  {4, 862, 200, false}, {5, 292, 95, true},
      {5, 756, 100, false}, {5, 453, 239, true},  {5, 741, 328, true},  {5, 600, 329, false},
  };
  for (const Case& c : cases) {
    NoMissiles();
    S().Level = c.level;
    S().BossX = 600;
    S().BossY = 150;
    S().MissileAX = 600 + c.dx;
    S().MissileAY = 150 + c.dy;
    const int score = S().Score;
    battle::BossHits(G());
    EXPECT_EQ(S().Score - score, c.hit ? 10 : 0)
        << "level " << c.level << " at " << c.dx << "," << c.dy;
  }
}

TEST_F(MissilesTest, ABossHitStartsItsBlastEmptiesTheSlotAndScores) {
  S().Level = 2;
  S().BossX = 700;
  S().BossY = 200;
  S().Score = 40;
  S().ShotsHit = 3;
  S().HitBlastAX = 5;  // a running blast is restarted at the new place
  S().HitBlastAFrame = 6;
  S().MissileAX = 1100;  // box 1
  S().MissileAY = 400;
  S().MissileBX = 800;  // no box
  S().MissileBY = 500;
  battle::BossHits(G());
  EXPECT_EQ(S().HitBlastAX, 1100);
  EXPECT_EQ(S().HitBlastAY, 400);
  EXPECT_EQ(S().HitBlastAFrame, 0);
  EXPECT_EQ(S().MissileAX, 0);
  EXPECT_EQ(S().MissileAY, 0);
  EXPECT_EQ(S().Score, 50);
  EXPECT_EQ(S().ShotsHit, 4);
  EXPECT_EQ(host_.sounds, (std::vector<std::string>{"MediaPlayer4.Stop", "MediaPlayer4.Rewind",
                                                    "MediaPlayer4.Play"}));
  EXPECT_EQ(S().MissileBX, 800);  // still in flight
  EXPECT_EQ(S().HitBlastBX, 0);
}

TEST_F(MissilesTest, BothMissilesHitTheBossInOneTick) {
  S().Level = 4;
  S().BossX = 600;
  S().BossY = 100;
  S().MissileAX = 1100;  // box 2
  S().MissileAY = 300;
  S().MissileBX = 900;  // box 1
  S().MissileBY = 220;
  const int score = S().Score;
  const int shotsHit = S().ShotsHit;
  battle::BossHits(G());
  EXPECT_EQ(S().Score - score, 20);
  EXPECT_EQ(S().ShotsHit - shotsHit, 2);
  EXPECT_EQ(std::pair(S().HitBlastAX, S().HitBlastAY), std::pair(1100, 300));
  EXPECT_EQ(std::pair(S().HitBlastBX, S().HitBlastBY), std::pair(900, 220));
  EXPECT_EQ(Plays("MediaPlayer4"), 2);
}

// ---- Hits on the frigate ---------------------------------------------------------------------

TEST_F(MissilesTest, FrigateBoxesAreStrictOnAllFourSides) {
  struct Case {
    int dx, dy;
    bool hit;
  };
  const Case cases[] = {{23, 52, true},   {22, 60, false}, {59, 70, true},  {60, 60, false},
                        {40, 71, false},  {61, 28, true},  {157, 51, true}, {158, 40, false},
                        {100, 27, false}, {100, 52, false}};
  for (const Case& c : cases) {
    NoMissiles();
    S().FrigateX = 800;
    S().FrigateY = 300;
    S().MissileBX = 800 + c.dx;
    S().MissileBY = 300 + c.dy;
    battle::FrigateHits(G());
    EXPECT_EQ(S().FrigateX, c.hit ? -200 : 800) << c.dx << "," << c.dy;
  }
}

TEST_F(MissilesTest, AFrigateKillPutsOneBlastAtTheMissileAndOneAtTheGun) {
  for (const bool byA : {true, false}) {
    SCOPED_TRACE(byA ? "missile A" : "missile B");
    NoMissiles();
    host_.sounds.clear();
    S().FrigateX = 900;
    S().FrigateY = 400;
    S().Score = 100;
    S().ShotsHit = 7;
    S().HitBlastAX = S().HitBlastBX = 50;  // running blasts are replaced
    S().HitBlastAFrame = S().HitBlastBFrame = 4;
    (byA ? S().MissileAX : S().MissileBX) = 1000;  // box 2
    (byA ? S().MissileAY : S().MissileBY) = 440;
    battle::FrigateHits(G());
    const std::pair atMissile{1000, 440};
    const std::pair atGun{996, 425};
    const std::pair a{S().HitBlastAX, S().HitBlastAY};
    const std::pair b{S().HitBlastBX, S().HitBlastBY};
    EXPECT_EQ(a, byA ? atMissile : atGun);
    EXPECT_EQ(b, byA ? atGun : atMissile);
    EXPECT_EQ(S().HitBlastAFrame, 0);
    EXPECT_EQ(S().HitBlastBFrame, 0);
    EXPECT_EQ(S().MissileAX + S().MissileAY + S().MissileBX + S().MissileBY, 0);
    EXPECT_EQ(S().Score, 125);
    EXPECT_EQ(S().ShotsHit, 7);
    EXPECT_EQ(S().FrigateX, -200);
    EXPECT_EQ(Plays("MediaPlayer4"), 1);
  }
}

// Box 1 is tested with both missiles before box 2: B in box 1 destroys the frigate, and A, in
// box 2, then finds it gone and flies on.
TEST_F(MissilesTest, OnlyTheFirstMissileInTestOrderKillsTheFrigate) {
  S().FrigateX = 800;
  S().FrigateY = 300;
  S().MissileAX = 900;  // box 2
  S().MissileAY = 340;
  S().MissileBX = 830;  // box 1
  S().MissileBY = 360;
  const int score = S().Score;
  battle::FrigateHits(G());
  EXPECT_EQ(S().Score - score, 25);
  EXPECT_EQ(std::pair(S().MissileAX, S().MissileAY), std::pair(900, 340));
  EXPECT_EQ(std::pair(S().MissileBX, S().MissileBY), std::pair(0, 0));
  EXPECT_EQ(std::pair(S().HitBlastBX, S().HitBlastBY), std::pair(830, 360));
  EXPECT_EQ(std::pair(S().HitBlastAX, S().HitBlastAY), std::pair(896, 325));
  EXPECT_EQ(Plays("MediaPlayer4"), 1);
}

// ---- Blasts and their drain ------------------------------------------------------------------

class BlastTest : public MissilesTest {
 protected:
  // True when the 50 x 50 square centred on (cx, cy) shows exactly the explosion frame over
  // the black frame.
  bool ShowsFrame(int cx, int cy, int frame) {
    const render::Picture& picture = G().pictures.Get("Form4.Image" + std::to_string(8 + frame));
    for (int y = 0; y < 50; ++y) {
      for (int x = 0; x < 50; ++x) {
        const Pixel p = picture.At(x, y);
        const Pixel expected = p == picture.KeyPixel() ? kBlack : p;
        if (At(cx - 25 + x, cy - 25 + y) != expected) return false;
      }
    }
    return true;
  }
  bool Untouched(int cx, int cy) {
    for (int y = cy - 26; y < cy + 26; ++y) {
      for (int x = cx - 26; x < cx + 26; ++x) {
        if (At(x, y) != kBlack) return false;
      }
    }
    return true;
  }
};

TEST_F(BlastTest, ABlastShowsTenFramesCentredOnItsPlaceThenEnds) {
  S().HitBlastAX = 300;
  S().HitBlastAY = 400;
  S().HitBlastAFrame = 0;
  for (int frame = 0; frame < 10; ++frame) {
    NewFrame();
    battle::HitBlasts(G());
    EXPECT_TRUE(ShowsFrame(300, 400, frame)) << frame;
  }
  EXPECT_EQ(S().HitBlastAX, 0);
  EXPECT_EQ(S().HitBlastAFrame, 0);
  EXPECT_EQ(S().HitBlastAY, 400);
  NewFrame();
  battle::HitBlasts(G());
  EXPECT_TRUE(Untouched(300, 400));
}

TEST_F(BlastTest, BlastBIsDrawnOverBlastA) {
  S().HitBlastAX = S().HitBlastBX = 500;
  S().HitBlastAY = S().HitBlastBY = 500;
  S().HitBlastAFrame = 5;
  S().HitBlastBFrame = 2;
  battle::HitBlasts(G());
  const render::Picture& a = G().pictures.Get("Form4.Image13");
  const render::Picture& b = G().pictures.Get("Form4.Image10");
  bool overlapDiffers = false;  // somewhere the order shows
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 50; ++x) {
      const bool aOpaque = a.At(x, y) != a.KeyPixel();
      const bool bOpaque = b.At(x, y) != b.KeyPixel();
      overlapDiffers = overlapDiffers || (aOpaque && bOpaque && a.At(x, y) != b.At(x, y));
      const Pixel expected = bOpaque ? b.At(x, y) : aOpaque ? a.At(x, y) : kBlack;
      ASSERT_EQ(At(475 + x, 475 + y), expected) << x << "," << y;
    }
  }
  EXPECT_TRUE(overlapDiffers) << "frames 5 and 2 do not overlap; pick frames that do";
  EXPECT_EQ(S().HitBlastAFrame, 6);
  EXPECT_EQ(S().HitBlastBFrame, 3);
}

TEST_F(BlastTest, EachRunningBlastDrainsTwoShieldPoints) {
  struct Case {
    int blastAX, blastBX, drain;
  };
  for (const Case& c :
       {Case{0, 0, 0}, Case{1, 0, 2}, Case{0, 700, 2}, Case{300, 700, 4}, Case{-5, -1, 0}}) {
    S().BossShield = 150;
    S().HitBlastAX = c.blastAX;
    S().HitBlastBX = c.blastBX;
    battle::BlastDrain(G());
    EXPECT_EQ(150 - S().BossShield, c.drain) << c.blastAX << "," << c.blastBX;
  }
}

// The drain follows the blasts' frame step, so it misses the tick in which a blast ends.
TEST_F(BlastTest, OneBossHitDrainsEighteenPoints) {
  S().Level = 1;
  S().BossX = 600;
  S().BossY = 200;
  S().BossShield = 200;
  NoMissiles();
  S().MissileAX = 1000;
  S().MissileAY = 400;
  for (int tick = 0; tick < 12; ++tick) {
    NewFrame();
    battle::BossHits(G());
    battle::HitBlasts(G());
    battle::BlastDrain(G());
  }
  EXPECT_EQ(S().BossShield, 182);
  EXPECT_EQ(S().HitBlastAX, 0);
}

// ---- In the running battle -------------------------------------------------------------------

// The launch sits between the ship's movement and its bounds: a ship that stands past x = 500
// fires from there, and only then is pulled back.
TEST_F(MissilesTest, ATickLaunchesFromTheShipBeforeItsBounds) {
  S().FrigatesLeft = 0;
  S().BossX = 1400;  // the boss's boxes lie far from the missile
  S().BossY = 700;
  S().PlayerX = 600;
  S().PlayerY = 400;
  S().PlayerVelX = S().PlayerVelY = 0;
  S().GunCycle = 100;
  Tick(G().Form4);
  EXPECT_EQ(S().MissileAX, 600 + 136 + 15);
  EXPECT_EQ(S().MissileAY, 400 + 21 - 10);
  EXPECT_EQ(S().PlayerX, 500);
  EXPECT_EQ(S().GunCycle, 99);
}

}  // namespace
}  // namespace talvek::testing
