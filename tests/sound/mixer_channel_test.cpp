// The channel semantics the game relies on, for channels of either role, played through SDL's
// dummy driver, which consumes the sound in real time without a sound card.

#include "sdl/audio/mixer_channel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "tests/sound/sound_fixture.h"

namespace talvek::sound {
namespace {

using platform::SoundRole;

using sound_test::ScratchFolder;
using sound_test::WaitMs;

// Base of the suites here. googletest builds a new fixture object for each test, so each test gets
// its own device, while the folder with the tones is shared by the tests of a suite.
class MixerChannelTest : public ::testing::Test {
 protected:
  // Runs once before the first test of each suite, the derived fixtures' suites included, so the
  // tones are not written again for each test.
  static void SetUpTestSuite() {
    scratch_ = new ScratchFolder("talvek_mixer_channel_test");
    sound_test::WriteTone(scratch_->File("long.wav"), 2.0);
    sound_test::WriteTone(scratch_->File("short.wav"), 0.15);
  }
  static void TearDownTestSuite() { delete scratch_; }

  // Waits until `done` holds; false after a generous timeout. Waiting for what the channel
  // has played rather than for a time keeps the tests exact on a loaded machine.
  template <typename Condition>
  static bool WaitUntil(Condition done) {
    // The steady clock is used because a change of the system time cannot shorten or stretch the
    // timeout.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      // The deadline is looked at only after `done` has failed, so a condition that comes true
      // during the last sleep still counts.
      if (std::chrono::steady_clock::now() > deadline) return false;
      WaitMs(2);
    }
    return true;
  }
  // Only asks whether the channel is playing, so it also returns true at once for a channel that
  // was never started, was stopped or is held by a paused device. Call it after Play with the
  // device running.
  static bool WaitForEnd(const sdl::MixerChannel& channel) {
    return WaitUntil([&] { return !channel.IsPlaying(); });
  }
  // Waits until the channel has played `milliseconds` more of its sound.
  static bool PlayFor(const sdl::MixerChannel& channel, int milliseconds) {
    // Positions count samples at 44100 per second, so 300 ms is 13230 and 50 ms is 2205. The
    // target is relative to the position on entry; one beyond the end of the sound is never
    // reached and runs into the timeout.
    const std::size_t target = channel.Position() + 44100u * milliseconds / 1000;
    // Compares with >= because the position may step over the exact target.
    return WaitUntil([&] { return channel.Position() >= target; });
  }

  static ScratchFolder* scratch_;
  sdl::AudioDevice device_;
};

ScratchFolder* MixerChannelTest::scratch_ = nullptr;

enum class Step {
  Play,
  Stop,
  Rewind,
  PlayFor50,
  PlayFor300,
  Pause300,
  WaitForEnd,
  Mark,
  PauseSound,  // the device's pause of all sound
  ResumeSound,
};
// How the final position must compare with the one stored by Step::Mark. AtStart compares with
// zero and needs no mark; the other three mean nothing unless the steps contain a Mark.
enum class Expect { SameAsMark, AfterMark, BeforeMark, AtStart };

// One row of the table: the steps run in order on a newly opened channel, then the position and
// the playing state are checked once.
struct ChannelCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits and
  // underscores.
  const char* name;
  const char* file;
  std::vector<Step> steps;
  Expect position;
  // False also for a started channel while the device is paused, as PauseHoldsThePosition expects.
  bool playing;
};

// Marks are taken 300 ms into a 2 s tone, so a channel that wrongly restarted or wrongly
// stood still is off by far more than the 23 ms a mixer buffer lasts. PlayFor waits until the
// channel has played that much more; Pause300 waits while it should stand still. PauseSound and
// ResumeSound pause and resume the whole device.
const ChannelCase kChannelCases[] = {
    {"StopKeepsThePosition",
     "long.wav",
     {Step::Play, Step::PlayFor300, Step::Stop, Step::Mark, Step::Pause300},
     Expect::SameAsMark,
     false},
    {"PlayAfterStopResumes",
     "long.wav",
     {Step::Play, Step::PlayFor300, Step::Stop, Step::Mark, Step::Play, Step::PlayFor50,
      Step::Stop},
     Expect::AfterMark,
     false},
    {"PlayWhilePlayingContinues",
     "long.wav",
     {Step::Play, Step::PlayFor300, Step::Mark, Step::Play, Step::PlayFor50},
     Expect::AfterMark,
     true},
    {"CueRestartsAPlayingSound",
     "long.wav",
     {Step::Play, Step::PlayFor300, Step::Mark, Step::Stop, Step::Rewind, Step::Play,
      Step::PlayFor50},
     Expect::BeforeMark,
     true},
    {"PlayAtTheEndRewindsFirst",
     "short.wav",
     {Step::Play, Step::WaitForEnd, Step::Mark, Step::Play},
     Expect::BeforeMark,
     true},
    {"RewindAfterStopGoesToTheStart",
     "long.wav",
     {Step::Play, Step::PlayFor300, Step::Stop, Step::Rewind},
     Expect::AtStart,
     false},
    {"RewindWhilePlayingStopsAtTheStart",
     "long.wav",
     {Step::Play, Step::PlayFor300, Step::Rewind},
     Expect::AtStart,
     false},
    {"PauseHoldsThePosition",
     "long.wav",
     {Step::Play, Step::PlayFor300, Step::PauseSound, Step::Mark, Step::Pause300},
     Expect::SameAsMark,
     false},
    {"ResumePlaysOnFromThePosition",
     "long.wav",
     {Step::Play, Step::PlayFor300, Step::PauseSound, Step::Mark, Step::Pause300, Step::ResumeSound,
      Step::PlayFor50},
     Expect::AfterMark,
     true},
    {"PausingTwiceThenResumingOncePlaysOn",
     "long.wav",
     {Step::Play, Step::PlayFor300, Step::PauseSound, Step::PauseSound, Step::Mark,
      Step::ResumeSound, Step::PlayFor50},
     Expect::AfterMark,
     true},
    {"StopWhilePausedStaysStoppedAfterResuming",
     "long.wav",
     {Step::Play, Step::PlayFor300, Step::PauseSound, Step::Stop, Step::Mark, Step::ResumeSound,
      Step::Pause300},
     Expect::SameAsMark,
     false},
    {"RewindWhilePausedStaysAtTheStartAfterResuming",
     "long.wav",
     {Step::Play, Step::PlayFor300, Step::PauseSound, Step::Rewind, Step::ResumeSound,
      Step::Pause300},
     Expect::AtStart,
     false},
    {"AStoppedChannelStaysStoppedAcrossAPause",
     "long.wav",
     {Step::Play, Step::PlayFor300, Step::Stop, Step::Mark, Step::PauseSound, Step::ResumeSound,
      Step::Pause300},
     Expect::SameAsMark,
     false},
    {"PlayWhilePausedWaitsForResuming",
     "long.wav",
     {Step::Play, Step::PlayFor300, Step::Stop, Step::PauseSound, Step::Play, Step::Mark,
      Step::Pause300},
     Expect::SameAsMark,
     false},
    {"PlayWhilePausedStartsFromThePositionOnResuming",
     "long.wav",
     {Step::Play, Step::PlayFor300, Step::Stop, Step::Mark, Step::PauseSound, Step::Play,
      Step::ResumeSound, Step::PlayFor50},
     Expect::AfterMark,
     true},
    {"CueWhilePausedPlaysFromTheStartOnResuming",
     "long.wav",
     {Step::Play, Step::PlayFor300, Step::PauseSound, Step::Mark, Step::Stop, Step::Rewind,
      Step::Play, Step::ResumeSound, Step::PlayFor50},
     Expect::BeforeMark,
     true},
    {"PlayAtTheEndWhilePausedRewindsOnResuming",
     "short.wav",
     {Step::Play, Step::WaitForEnd, Step::Mark, Step::PauseSound, Step::Play, Step::ResumeSound},
     Expect::BeforeMark,
     true},
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// ChannelCase. Without it, a failure would show the raw bytes of the struct.
void PrintTo(const ChannelCase& c, std::ostream* out) {
  *out << c.name;
}

const char* NameOf(SoundRole role) {
  return role == SoundRole::Music ? "Music" : "Effect";
}

constexpr SoundRole kRoles[] = {SoundRole::Music, SoundRole::Effect};

// Takes WithParamInterface rather than TestWithParam, because MixerChannelTest already derives
// from ::testing::Test and a second such base would clash.
class ChannelBehaviour : public MixerChannelTest,
                         public ::testing::WithParamInterface<std::tuple<ChannelCase, SoundRole>> {
};

TEST_P(ChannelBehaviour, PositionAndStateFollowTheSteps) {
  const auto& [c, role] = GetParam();
  sdl::MixerChannel channel(device_, role);
  channel.Open(scratch_->File(c.file));
  // Checked before the steps, so that a device without output is reported with its own reason and
  // not as a wait that timed out.
  ASSERT_TRUE(device_.HasOutput()) << device_.NoOutputReason();
  std::size_t mark = 0;
  for (Step step : c.steps) {
    switch (step) {
      case Step::Play:
        channel.Play();
        break;
      case Step::Stop:
        channel.Stop();
        break;
      case Step::Rewind:
        channel.Rewind();
        break;
      case Step::PlayFor50:
        // A failed ASSERT returns from the test body, so the remaining steps and the final checks
        // are skipped.
        ASSERT_TRUE(PlayFor(channel, 50));
        break;
      case Step::PlayFor300:
        ASSERT_TRUE(PlayFor(channel, 300));
        break;
      case Step::Pause300:
        // Waits by the clock because there is no progress to wait for. A channel that wrongly went
        // on would gain about 13230 samples in this time.
        WaitMs(300);
        break;
      case Step::WaitForEnd:
        ASSERT_TRUE(WaitForEnd(channel));
        break;
      case Step::Mark:
        mark = channel.Position();
        // Catches a channel that never started: WaitForEnd would accept it, and SameAsMark would
        // then hold trivially with 0 equal to 0.
        ASSERT_GT(mark, 0u) << "the channel never played";
        break;
      case Step::PauseSound:
        device_.Pause(true);
        break;
      case Step::ResumeSound:
        // One resume must undo any number of pauses, which PausingTwiceThenResumingOncePlaysOn
        // checks.
        device_.Pause(false);
        break;
    }
  }
  const std::size_t position = channel.Position();
  switch (c.position) {
    case Expect::SameAsMark:
      // Exact equality is intended: a channel standing still may not move by a single sample.
      EXPECT_EQ(position, mark);
      break;
    case Expect::AfterMark:
      // In PlayAfterStopResumes the mark is at least 13230, and resuming adds at least 2205 to it.
      // A channel that restarted would end near 2205 and fail here.
      EXPECT_GT(position, mark);
      break;
    case Expect::BeforeMark:
      // In CueRestartsAPlayingSound the replay ends near 2205, well below a mark of at least
      // 13230. For short.wav the mark is the end, 6615, and the position is read right after the
      // replay begins.
      EXPECT_LT(position, mark);
      break;
    case Expect::AtStart:
      EXPECT_EQ(position, 0u);
      break;
  }
  EXPECT_LE(position, channel.Length());
  EXPECT_EQ(channel.IsPlaying(), c.playing);
}

// Runs each of the 17 cases once per role, 34 tests in all, with names such as
// StopKeepsThePosition_Music.
INSTANTIATE_TEST_SUITE_P(Cases, ChannelBehaviour,
                         ::testing::Combine(::testing::ValuesIn(kChannelCases),
                                            ::testing::ValuesIn(kRoles)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  NameOf(std::get<1>(info.param));
                         });

class ChannelOfEitherRole : public MixerChannelTest,
                            public ::testing::WithParamInterface<SoundRole> {};

INSTANTIATE_TEST_SUITE_P(Roles, ChannelOfEitherRole, ::testing::ValuesIn(kRoles),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

TEST_P(ChannelOfEitherRole, PlayingToTheEndLeavesThePositionAtTheEnd) {
  sdl::MixerChannel channel(device_, GetParam());
  channel.Open(scratch_->File("short.wav"));
  EXPECT_EQ(channel.Length(), 6615u);  // 0.15 s at 44100 Hz
  channel.Play();
  ASSERT_TRUE(WaitForEnd(channel));
  // The 150 ms of sound are no whole number of 23 ms buffers, so this also checks that the end is
  // not rounded up to a full buffer. The position must not fall back to zero either.
  EXPECT_EQ(channel.Position(), channel.Length());
}

// With the music, an effect, or the other music: after a new game from the last level the
// title music and the battle music sound together.
TEST_P(ChannelOfEitherRole, PlaysAtTheSameTimeAsAMusic) {
  sdl::MixerChannel music(device_, SoundRole::Music);
  sdl::MixerChannel other(device_, GetParam());
  music.Open(scratch_->File("long.wav"));
  other.Open(scratch_->File("long.wav"));
  music.Play();
  // Gives the first channel a head start of at least 2205 samples, more than one buffer, so the
  // comparison of positions at the end is clear even though both advance together.
  ASSERT_TRUE(PlayFor(music, 50));
  other.Play();
  ASSERT_TRUE(PlayFor(other, 50));
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_TRUE(other.IsPlaying());
  EXPECT_GT(music.Position(), other.Position());
}

TEST_F(MixerChannelTest, ElevenChannelsAndMoreEachGetAMixerChannel) {
  // Held by pointer so that a channel stays at its address when the vector grows.
  std::vector<std::unique_ptr<sdl::MixerChannel>> channels;
  for (int i = 0; i < 20; ++i) {
    // Of the 20 channels, those with i = 0, 3, 6, 9, 12, 15 and 18 are music, 7 in all, and the
    // other 13 are effects.
    channels.push_back(std::make_unique<sdl::MixerChannel>(
        device_, i % 3 == 0 ? SoundRole::Music : SoundRole::Effect));
    channels.back()->Open(scratch_->File("long.wav"));
    channels.back()->Play();
  }
  for (const auto& channel : channels) {
    // The waits run one after another while all channels sound. Even 20 waits of 20 ms add up to
    // 400 ms, so the 2 s tone should still be playing when the last channel is checked.
    EXPECT_TRUE(PlayFor(*channel, 20));
    EXPECT_TRUE(channel->IsPlaying());
  }
}

// Using a channel before Open is a caller's mistake and gives logic_error, whereas a bad file
// gives runtime_error from Open.
TEST_F(MixerChannelTest, OperationsOnAChannelThatIsNotOpenThrow) {
  sdl::MixerChannel channel(device_);
  EXPECT_THROW(channel.Play(), std::logic_error);
  EXPECT_THROW(channel.Stop(), std::logic_error);
  EXPECT_THROW(channel.Rewind(), std::logic_error);
}

struct BadFile {
  const char* name;
  const char* contents;  // nullptr: the file does not exist
  // Only a part of the expected message; the test searches for it in the error text.
  const char* reason;
};

const BadFile kBadFiles[] = {
    {"missing.wav", nullptr, "is missing"},
    {"empty.aif", "", "is empty"},
    {"garbage.wav", "this is plain text and no sound at all, not even a header",
     "not a sound file"},
    {"truncated.wav", "RIFF\x24\x10\x00\x00WAVEfmt ", "cut short"},
};

void PrintTo(const BadFile& bad, std::ostream* out) {
  *out << bad.name;
}

class OpenFailure : public MixerChannelTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(OpenFailure, ThrowsNamingTheFileAndTheReason) {
  const BadFile& bad = GetParam();
  const std::string path = scratch_->File(bad.name);
  // With null contents nothing is written, so Open meets a path without a file.
  if (bad.contents != nullptr) sound_test::WriteBytes(path, bad.contents);
  sdl::MixerChannel channel(device_);
  // Written out instead of EXPECT_THROW because the message has to be examined. An exception of
  // another type is not caught here and fails the test.
  try {
    channel.Open(path);
    FAIL() << "Open accepted " << path;
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find(bad.reason), std::string::npos) << error.what();
  }
  // A failed Open must leave the channel closed, not half opened.
  EXPECT_FALSE(channel.IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenFailure, ::testing::ValuesIn(kBadFiles), [](const auto& info) {
  std::string name = info.param.name;
  // Drops the extension, since a dot is not allowed in a test name: "missing.wav" gives "missing".
  // The stems must therefore differ between the rows.
  return name.substr(0, name.find('.'));
});

}  // namespace
}  // namespace talvek::sound
