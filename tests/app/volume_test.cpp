#include "app/volume.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/dispatcher.h"
#include "render/colour.h"
#include "tests/support/game_fixture.h"

namespace talvek::testing {
namespace {

using platform::SoundRole;

class VolumeTest : public GameTest {
 protected:
  static constexpr int kShownSize = 18;  // the size in points the overlay writes in

  VolumeTest()
      : dispatcher_({&G().Form1, &G().Form2, &G().Form3, &G().Form4, &G().Form5, &G().Form6}) {}

  // A volume key as the platform delivers it: to the title window, which owns the channels.
  void Step(SoundRole role, int steps) {
    // The role travels in x as an integer and the signed number of steps in value; form 0 is the
    // first window in the dispatcher's list, Form1.
    platform::GameEvent e;
    e.kind = platform::GameEvent::Kind::Volume;
    e.form = 0;
    e.x = static_cast<int>(role);
    e.value = steps;
    dispatcher_.Deliver(e);
  }

  void EnterBattle() {
    G().Form1.Button1Click();
    G().Form2.Image1Click();
  }

  // The white pixels in the top band, from the top left of the smallest box around them.
  Points WhiteInTopBand() {
    Points white;
    const render::FrameSurface& s = G().FrameSurface;
    for (int y = 0; y < 99; ++y)
      for (int x = 300; x < s.VisibleWidth() - 300; ++x)  // clear of the logo and the score
        if (IsWhite(s, x, y)) white.emplace_back(x, y);
    return FromTopLeft(white);
  }

  platform::Dispatcher dispatcher_;
};

TEST_F(VolumeTest, StepsOfTenWithinNoughtToAHundredReachTheHost) {
  struct Case {
    SoundRole role;
    int steps;
    int music, effects;
  };
  const std::vector<Case> cases = {
      {SoundRole::Effect, -1, 100, 90},  {SoundRole::Effect, -1, 100, 80},
      {SoundRole::Effect, +1, 100, 90},  {SoundRole::Effect, +1, 100, 100},
      {SoundRole::Effect, +1, 100, 100},  // at the top already
      {SoundRole::Music, -3, 70, 100},   {SoundRole::Music, -20, 0, 100},
      {SoundRole::Music, +1, 10, 100},
  };
  // The cases share one game, so each starts from the level the last one left: music goes 100 - 30
  // = 70, then 70 - 200 stops at 0, then 10.
  for (const Case& c : cases) {
    host_.volumes.clear();
    Step(c.role, c.steps);
    EXPECT_EQ(G().volumes.music, c.music);
    EXPECT_EQ(G().volumes.effects, c.effects);
    const int level = c.role == SoundRole::Music ? c.music : c.effects;
    // One call per event, even when the level was at the top and did not change.
    EXPECT_EQ(host_.volumes, (std::vector<std::pair<SoundRole, int>>{{c.role, level}}));
  }
}

TEST_F(VolumeTest, TheNewLevelShowsOverTheBattleForAMomentAndGoes) {
  EnterBattle();
  Tick(G().Form4);
  ASSERT_TRUE(WhiteInTopBand().empty());

  const auto effects = WhiteOfText(SharedTypeface(), "Effects 70%", kShownSize);
  const auto music = WhiteOfText(SharedTypeface(), "Music 90%", kShownSize);
  ASSERT_FALSE(effects.empty());
  ASSERT_NE(effects, music);

  Step(SoundRole::Effect, -3);
  Tick(G().Form4);
  EXPECT_EQ(WhiteInTopBand(), effects);
  Step(SoundRole::Music, -1);  // the last step shows, from its own moment
  const int ticks = game::Volumes::kShownMs / G().Form4.Timer1.Interval();
  for (int i = 0; i < ticks; ++i) {
    Tick(G().Form4);
    ASSERT_EQ(WhiteInTopBand(), music) << "tick " << i;
  }
  Tick(G().Form4);
  EXPECT_TRUE(WhiteInTopBand().empty());
}

TEST_F(VolumeTest, TheMusicAndSpeedKeysShowWhatTheyDidForAMoment) {
  EnterBattle();
  struct Case {
    platform::Key key;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {platform::Key::F4, "Music off"},
      {platform::Key::F4, "Music on"},
      {platform::Key::F5, "Slow speed"},
      {platform::Key::F5, "Normal speed"},
  };
  for (const Case& c : cases) {
    const auto text = WhiteOfText(SharedTypeface(), c.shown, kShownSize);
    host_.keysDown = {c.key};
    Tick(G().Form4);  // takes the key; the text shows from this frame on
    host_.keysDown.clear();
    EXPECT_EQ(WhiteInTopBand(), text) << c.shown;
    // For 1.5 s of the battle's ticks at the speed now in force.
    const int ticks = game::Volumes::kShownMs / G().Form4.Timer1.Interval();
    for (int i = 1; i < ticks; ++i) {
      Tick(G().Form4);
      ASSERT_EQ(WhiteInTopBand(), text) << c.shown << ", tick " << i;
    }
    Tick(G().Form4);
    EXPECT_TRUE(WhiteInTopBand().empty()) << c.shown;
    while (S().MusicKeyDelay > 0 || S().SpeedKeyDelay > 0) Tick(G().Form4);
  }
}

TEST_F(VolumeTest, TheGameStartsWithTheRememberedVolumesAndMusicSwitch) {
  platform::SoundSettings sound;
  sound.musicVolume = 40;
  sound.effectsVolume = 60;
  sound.battleMusic = false;
  app::ApplySoundSettings(G(), sound);
  // The switch holds -1 for off and 1 for on.
  EXPECT_EQ(S().MusicSwitch, -1);
  EXPECT_EQ(host_.volumes, (std::vector<std::pair<SoundRole, int>>{{SoundRole::Music, 40},
                                                                   {SoundRole::Effect, 60}}));
  EXPECT_EQ(app::CurrentSoundSettings(G()), sound);

  app::ApplySoundSettings(G(), platform::SoundSettings{});  // unset: the music is on
  EXPECT_EQ(S().MusicSwitch, 1);
}

}  // namespace
}  // namespace talvek::testing
