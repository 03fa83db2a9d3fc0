/*
 * Runs single battle phases (the boss sprite, the frigate wave, the boost ring) on one shared game
 * state and checks what each leaves in that state, on the frame and in the host's sound log. A
 * typical test sets the state, starts a fresh frame, calls one phase and compares. The order
 * matters: starting the frame empties the sound log and blanks the playfield, so it has to come
 * before the phase under test. Positions set beforehand are those before the tick's move, so
 * expected frigate positions are 15 further left and 9 further down.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "battle/phases.h"
#include "game/frame_cycle.h"
#include "render/colour.h"
#include "tests/support/game_fixture.h"

namespace talvek::testing {
namespace {

namespace colour = render::colour;

// Tests compare the whole sound log with these lists, so a missing, extra or reordered call fails
// as well as a wrong player.
const std::vector<std::string> kCue8 = {"MediaPlayer8.Stop", "MediaPlayer8.Rewind",
                                        "MediaPlayer8.Play"};
const std::vector<std::string> kCue10 = {"MediaPlayer10.Stop", "MediaPlayer10.Rewind",
                                         "MediaPlayer10.Play"};
const std::vector<std::string> kCue11 = {"MediaPlayer11.Stop", "MediaPlayer11.Rewind",
                                         "MediaPlayer11.Play"};

// The approach-wave phases run on their own over a frame whose playfield has just been cleared
// black, so every pixel they draw can be told from the background.
class ApproachTest : public GameTest {
 protected:
  ApproachTest() {
    G().Form1.Button1Click();
    G().Form2.Image1Click();  // on the battle screen, 1920 x 1080
    S().Level = 1;
    S().FrigatesLeft = 5;
    // 501 is the ring's final size and counts as already given. The boost therefore stays out of
    // tests that don't set this to 0, though they run on level 1.
    S().BoostRing = 501;
    S().PlayerX = 100;
    S().PlayerY = 600;
    S().FrigateX = 1500;  // far from the ship, well on screen
    S().FrigateY = 300;
    S().BlinkPhase = 0;
  }

  void StartFrame() {
    game::BeginFrame(G(), G().Form4);
    battle::ClearPlayfield(G());
    // Cleared last, so that the log holds just what the phase called next adds.
    host_.sounds.clear();
  }

  // Places the frigate so that its gun, after this tick's move, lies (dx, dy) from the ship's
  // zap target.
  void PlaceGunFromTarget(int dx, int dy) {
    // Undoes the tick's move (15 left, 9 down) and the gun's place on the frigate (96, 25). With
    // the ship at (300, 400) and (dx, dy) = (100, 0) the frigate is put at (407, 422), moves to
    // (392, 431), and its gun is at (488, 456), 100 right of the target (388, 456). Set the ship's
    // position first, since it is read here.
    S().FrigateX = S().PlayerX + 88 + dx - 96 + 15;
    S().FrigateY = S().PlayerY + 56 + dy - 25 - 9;
  }

  // The mask drops the top byte, so colours compare by their low 24 bits alone.
  render::Pixel At(int x, int y) { return G().FrameSurface.PixelAt(x, y) & 0xffffff; }

  // Whether every opaque pixel of the picture that the window shows is on the frame with its
  // top-left corner at (left, top).
  bool Shows(const char* name, int left, int top) {
    const render::Picture& p = G().pictures.Get(name);
    const auto& surface = G().FrameSurface;
    for (int y = 0; y < p.Height(); ++y) {
      for (int x = 0; x < p.Width(); ++x) {
        const int fx = left + x, fy = top + y;
        // Pixels outside the window count as matching, which lets a frigate entering at row -11 be
        // checked by its visible rows. A picture wholly outside would pass too, so callers need a
        // position that is at least partly on screen.
        if (fx < 0 || fy < 0 || fx >= surface.VisibleWidth() || fy >= surface.VisibleHeight())
          continue;
        if (p.IsKeyed() && p.At(x, y) == p.KeyPixel()) continue;
        if (At(fx, fy) != (p.At(x, y) & 0xffffff)) return false;
      }
    }
    return true;
  }

  bool PlayfieldIsBlank() {
    const render::Pixel black = render::ToPixel(colour::Black);
    // Both limits are inclusive: in a window 1080 high this covers rows 99 to 981 and leaves the
    // bands above and below unchecked.
    for (int y = 99; y <= G().Form4.ClientHeight() - 99; ++y) {
      for (int x = 0; x < G().Form4.ClientWidth(); ++x) {
        if (At(x, y) != black) return false;
      }
    }
    return true;
  }
};

// ---- The boss and its warp-in -------------------------------------------------------------

TEST_F(ApproachTest, EachLevelDrawsItsOwnBossAtTheBossPosition) {
  const char* pictures[] = {"Form3.Image6", "Form3.Image7", "Form3.Image8", "Form3.Image9",
                            "Form3.Image10"};
  S().BossX = 900;
  S().BossY = 200;
  for (int level = 1; level <= 5; ++level) {
    S().Level = level;
    StartFrame();
    battle::BossSprite(G());
    EXPECT_TRUE(Shows(pictures[level - 1], 900, 200)) << "level " << level;
  }
}

TEST_F(ApproachTest, ALevelWithoutABossDrawsNone) {
  for (int level : {0, 6}) {
    S().Level = level;
    StartFrame();
    battle::BossSprite(G());
    EXPECT_TRUE(PlayfieldIsBlank()) << "level " << level;
  }
}

TEST_F(ApproachTest, WarpFlashShowsTwiceOverTheBossAtRow100AndSoundsOnTheFirst) {
  struct Case {
    int warpFlash;
    bool drawn;
    std::vector<std::string> sounds;
    int after;
  };
  S().BossX = 900;
  // Differs from the flash's fixed row 100, so a flash that followed the boss's row would fail.
  S().BossY = 300;
  for (const Case& c : {Case{2, true, kCue11, 1}, Case{1, true, {}, 0}, Case{0, false, {}, 0}}) {
    S().WarpFlash = c.warpFlash;
    StartFrame();
    battle::BossSprite(G());
    EXPECT_EQ(Shows("Form4.Image23", 900, 100), c.drawn) << c.warpFlash;
    EXPECT_EQ(host_.sounds, c.sounds) << c.warpFlash;
    EXPECT_EQ(S().WarpFlash, c.after);
  }
}

// ---- Frigate flights ----------------------------------------------------------------------

TEST_F(ApproachTest, AFrigateIsReplacedOnlyOncePastTheLeftMarkOrTheBottomEdge) {
  struct Case {
    int x, y;
    bool replaced;
  };
  const int h = G().Form4.ClientHeight();
  // Both marks are tested on the position before the move: -200 and h themselves still fly on, and
  // one pixel further is replaced.
  for (const Case& c : {Case{-201, 300, true}, Case{-200, 300, false}, Case{800, h + 1, true},
                        Case{800, h, false}}) {
    S().FrigatesLeft = 5;
    S().FrigateX = c.x;
    S().FrigateY = c.y;
    StartFrame();
    battle::ApproachWave(G());
    EXPECT_EQ(S().FrigatesLeft, c.replaced ? 4 : 5) << c.x << "," << c.y;
    if (c.replaced) {
      // A replacement moves in the tick that places it: it enters at row -20 and 9 down gives -11.
      EXPECT_EQ(S().FrigateY, -11);
    } else {
      EXPECT_EQ(S().FrigateX, c.x - 15);
      EXPECT_EQ(S().FrigateY, c.y + 9);
    }
  }
}

TEST_F(ApproachTest, ANewFrigateEntersAtARandomColumnOfTheRightHalf) {
  G().Form4.SetClientSize(1001, 800);  // an odd width: the half is 500
  S().FrigateX = -300;
  StartFrame();
  // A copy, so predicting the column leaves the game's own sequence untouched. It must be taken
  // after the frame starts and before the wave draws its number.
  render::RandomGenerator expected = G().random;
  const int column = expected.Random(500) + 500;
  battle::ApproachWave(G());
  EXPECT_EQ(S().FrigateX, column - 15);
  EXPECT_EQ(S().FrigateY, -11);
}

TEST_F(ApproachTest, OnlyTheLastReplacementStartsTheWarpIn) {
  struct Case {
    int frigatesLeft, warpFlash;
  };
  // The count has to fall from 1 to 0 for the flash to be set to 2, the value that the boss sprite
  // then counts down over two draws.
  for (const Case& c : {Case{1, 2}, Case{2, 0}}) {
    S().FrigatesLeft = c.frigatesLeft;
    S().WarpFlash = 0;
    S().FrigateX = -300;
    StartFrame();
    battle::ApproachWave(G());
    EXPECT_EQ(S().FrigatesLeft, c.frigatesLeft - 1);
    EXPECT_EQ(S().WarpFlash, c.warpFlash) << c.frigatesLeft;
    // The frigate placed on the hand-over tick still flies, and is drawn, this once.
    EXPECT_TRUE(Shows("Form4.Image22", S().FrigateX, S().FrigateY));
  }
}

TEST_F(ApproachTest, TheFrigateIsDrawnOverATrailThatBlinksWhiteAndTeal) {
  const render::Picture& frigate = G().pictures.Get("Form4.Image22");
  // Without this the colour check below could read the hull, which is drawn over the trail.
  ASSERT_EQ(frigate.At(154, 9), frigate.KeyPixel()) << "the trail's tip lies off the hull";
  for (int blink : {0, 1}) {
    S().BlinkPhase = blink;
    S().FrigateX = 1500;
    S().FrigateY = 300;
    StartFrame();
    battle::ApproachWave(G());
    EXPECT_TRUE(Shows("Form4.Image22", 1485, 309));
    EXPECT_EQ(At(1485 + 154, 309 + 9), render::ToPixel(blink ? colour::Teal : colour::White));
  }
}

// ---- The zap ------------------------------------------------------------------------------

TEST_F(ApproachTest, TheZapReachesStrictlyLessThan250PixelsOnEachAxis) {
  struct Case {
    int dx, dy, damage;
  };
  S().PlayerX = 300;
  S().PlayerY = 400;
  // The axes are tested separately: (249, 249) is about 352 pixels away in a straight line and
  // still hits, while (250, 0) misses. From this ship position no case puts the frigate past a
  // replacement mark, which would move the gun.
  for (const Case& c : {Case{249, 249, 1}, Case{250, 0, 0}, Case{-249, -249, 1}, Case{-250, 0, 0},
                        Case{0, 250, 0}, Case{0, -250, 0}}) {
    S().PlayerDamage = 7;  // left from an earlier tick: cleared before the zap
    PlaceGunFromTarget(c.dx, c.dy);
    StartFrame();
    battle::ApproachWave(G());
    EXPECT_EQ(S().PlayerDamage, c.damage) << c.dx << "," << c.dy;
  }
}

TEST_F(ApproachTest, TheZapCostsEveryTickButShowsAndSoundsOnlyOnBlinkPhaseOne) {
  S().PlayerX = 300;
  S().PlayerY = 400;
  // The zap target, (300 + 88, 400 + 56).
  const int tx = 388, ty = 456;
  for (int blink : {0, 1}) {
    S().BlinkPhase = blink;
    PlaceGunFromTarget(100, 0);  // a horizontal line from the gun back to the ship
    StartFrame();
    battle::ApproachWave(G());
    EXPECT_EQ(S().PlayerDamage, 1);
    EXPECT_EQ(host_.sounds, blink ? kCue8 : std::vector<std::string>{});
    // The frigate's picture starts at tx + 4; the line runs on over it.
    const render::Pixel line = render::ToPixel(blink ? colour::White : colour::Black);
    EXPECT_EQ(At(tx + 1, ty), line) << blink;
    EXPECT_EQ(At(tx + 3, ty), line) << blink;
    // Checked just for the white line: on the other phase no line is drawn, and this pixel belongs
    // to the frigate's picture area.
    if (blink) {
      EXPECT_EQ(At(tx + 50, ty), line);
    }
    EXPECT_EQ(At(tx, ty), render::ToPixel(colour::Black)) << "the target itself is left out";
  }
}

// ---- The level-1 boost --------------------------------------------------------------------

TEST_F(ApproachTest, TheBoostComesOnceOnLevelOneAsTheLastFlightStarts) {
  struct Case {
    const char* name;
    int frigatesLeft;
    bool frigateGone;
    int level, boostRing;
    bool boosted;
  };
  // The boost looks at the count after this tick's replacement: 2 with the frigate gone becomes 1
  // and boosts, while 1 with it gone becomes 0 and doesn't. The ring going from 0 to 1 marks it as
  // given.
  const Case cases[] = {
      {"last flight under way", 1, false, 1, 0, true},
      {"last flight starts this tick", 2, true, 1, 0, true},
      {"hand-over tick", 1, true, 1, 0, false},
      {"two flights to go", 2, false, 1, 0, false},
      {"level 2", 1, false, 2, 0, false},
      {"already given", 1, false, 1, 501, false},
  };
  for (const Case& c : cases) {
    S().FrigatesLeft = c.frigatesLeft;
    // Either way the gun stays out of zap range: a replacement enters at column 960 or beyond and
    // the ship's target is at 188. The log can then hold the boost's cue alone.
    S().FrigateX = c.frigateGone ? -300 : 1500;
    S().Level = c.level;
    S().BoostRing = c.boostRing;
    S().PlayerShield = 40;
    StartFrame();
    battle::ApproachWave(G());
    EXPECT_EQ(S().PlayerShield, c.boosted ? 100 : 40) << c.name;
    EXPECT_EQ(S().BoostRing, c.boosted ? 1 : c.boostRing) << c.name;
    EXPECT_EQ(host_.sounds, c.boosted ? kCue10 : std::vector<std::string>{}) << c.name;
  }
}

TEST_F(ApproachTest, TheBoostSoundsBeforeAZapOfTheSameTick) {
  S().FrigatesLeft = 1;
  S().BoostRing = 0;
  // The zap is silent on phase 0, so the order of the two cues can be seen only on phase 1.
  S().BlinkPhase = 1;
  PlaceGunFromTarget(0, 0);
  StartFrame();
  battle::ApproachWave(G());
  std::vector<std::string> expected = kCue10;
  expected.insert(expected.end(), kCue8.begin(), kCue8.end());
  EXPECT_EQ(host_.sounds, expected);
}

TEST_F(ApproachTest, TheBoostRingIsTwoHollowCirclesRoundTheShipsCentre) {
  S().PlayerX = 400;
  S().PlayerY = 400;
  // The ring's centre is (PlayerX + 81, PlayerY + 56).
  const int cx = 481, cy = 456;
  for (int blink : {0, 1}) {
    S().BlinkPhase = blink;
    // The ring is drawn at the radius it has on entry, 101, with the inner one at 101 / 2 = 50,
    // and grows by 20 afterwards.
    S().BoostRing = 101;
    StartFrame();
    battle::BoostRing(G());
    EXPECT_EQ(S().BoostRing, 121);
    // Down the centre column: the outer ring's top and bottom rows, the inner ring's (radius
    // 50) inside them, and nothing filled in between.
    const render::Pixel ring = render::ToPixel(blink ? colour::Teal : colour::White);
    std::set<int> ringRows;
    for (int y = cy - 110; y < cy + 110; ++y) {
      if (At(cx, y) == ring) {
        ringRows.insert(y);
      } else {
        EXPECT_EQ(At(cx, y), render::ToPixel(colour::Black)) << y;
      }
    }
    // Each circle reaches one row less below the centre than above it: -101 and +100, -50 and +49.
    EXPECT_EQ(ringRows, (std::set<int>{cy - 101, cy - 50, cy + 49, cy + 100})) << blink;
  }
}

TEST_F(ApproachTest, TheBoostRingGrowsOverTwentyFiveTicksAndThenStays) {
  S().BoostRing = 1;
  std::vector<int> radii;
  for (int i = 0; i < 27; ++i) {
    Tick(G().Form4);
    radii.push_back(S().BoostRing);
  }
  std::vector<int> expected;
  // From 1 in steps of 20, the 25th tick gives 1 + 25 * 20 = 501. The two further ticks show that
  // it stops there.
  for (int r = 21; r <= 501; r += 20) expected.push_back(r);
  expected.push_back(501);
  expected.push_back(501);
  EXPECT_EQ(radii, expected);
}

}  // namespace
}  // namespace talvek::testing
