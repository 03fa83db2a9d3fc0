#include "platform/journal/replay.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/application.h"
#include "headless/headless_host.h"
#include "platform/journal/frame_hash.h"
#include "platform/journal/journal_writer.h"
#include "platform/journal/recording_host.h"
#include "tests/support/fake_host.h"
#include "tests/support/game_fixture.h"

namespace talvek::platform::journal {
namespace {

namespace fs = std::filesystem;
using Kind = GameEvent::Kind;

// The recording side's view of the frames: hashes of what the fake host's top screen shows.
// Like the real window it hands out its own memory to draw in, so the recorded frames are
// drawn in place while the replay draws into the game's surface.
class HashingHost final : public Host {
 public:
  explicit HashingHost(testing::FakeHost& fake) : fake_(fake) {}
  std::vector<std::string> hashes;
  int framesInPlace = 0;

  std::int32_t TimeOfDayMs() override { return fake_.TimeOfDayMs(); }
  bool KeyDown(Key key) override { return fake_.KeyDown(key); }
  render::Point CursorPos() override { return fake_.CursorPos(); }
  void FormShown(Form& form) override { fake_.FormShown(form); }
  void FormHidden(Form& form) override { fake_.FormHidden(form); }
  void Terminate() override { fake_.Terminate(); }
  std::optional<render::PixelTarget> PresentationBuffer(Form& form) override {
    if (&form != fake_.TopScreen()) return std::nullopt;
    window_.resize(static_cast<std::size_t>(form.ClientWidth()) * form.ClientHeight());
    ++framesInPlace;
    return render::PixelTarget{window_.data(), form.ClientWidth(), form.ClientWidth(),
                               form.ClientHeight()};
  }
  void Present(Form& form, const render::FrameSurface& surface) override {
    if (&form != fake_.TopScreen()) return;
    char line[64];
    std::snprintf(line, sizeof line, "%zu %s %016llx", hashes.size() + 1, form.Caption().c_str(),
                  static_cast<unsigned long long>(FrameHash(surface)));
    hashes.emplace_back(line);
  }
  std::unique_ptr<MediaPlayer> OpenMediaPlayer(const std::string& name, SoundRole role) override {
    return fake_.OpenMediaPlayer(name, role);
  }
  void PauseSound(bool paused) override { fake_.PauseSound(paused); }
  void SetVolume(SoundRole role, int percent) override { fake_.SetVolume(role, percent); }
  void ReportError(std::string_view message) override { fake_.ReportError(message); }
  std::optional<platform::RunStanding> RunEnded(const platform::RunSummary& run) override {
    return fake_.RunEnded(run);
  }

 private:
  testing::FakeHost& fake_;
  std::vector<render::Pixel> window_;
};

// Writes a record again as the recording host wrote it.
void Encode(const Record& r, RecordEncoder& out) {
  switch (r.type) {
    case Record::Type::Event:
      return out.Event(r.event, r.timeUs);
    case Record::Type::TimeOfDay:
      return out.TimeOfDay(r.value);
    case Record::Type::Cursor:
      return out.Cursor(r.x, r.y);
    case Record::Type::Key:
      return out.Key(r.key, r.down);
    case Record::Type::Shown:
      return out.Shown(r.form);
    case Record::Type::Hidden:
      return out.Hidden(r.form);
    case Record::Type::End:
      return out.End();
    case Record::Type::Checkpoint:
      return out.Checkpoint(r.value, r.hash);
    case Record::Type::Standing:
      return out.Standing({r.value, r.x, r.y});
  }
}

std::vector<Form*> FormsOf(app::Application& g) {
  return {&g.Form1, &g.Form2, &g.Form3, &g.Form4, &g.Form5, &g.Form6};
}

class ReplayTest : public ::testing::Test {
 protected:
  // The process id in the name keeps test processes that run side by side from sharing a journal.
  ReplayTest()
      : path_(fs::temp_directory_path() / ("replay_test_" + std::to_string(getpid()) + ".tvj")) {}
  ~ReplayTest() override { fs::remove(path_); }

  // A short game played on the fake host while it is recorded: the title, Start, the intro,
  // a battle with the keys changing, Escape, the title again, and Exit.
  std::vector<std::string> PlayAndRecord() {
    testing::FakeHost fake;
    HashingHost hashing(fake);
    JournalWriter writer({"test", "build", {}});
    writer.RecordTo(path_.string());
    RecordingHost host(hashing, writer);
    app::Application application(host, testing::GameTest::SharedTypeface(),
                                 testing::GameTest::SharedPictures());
    fake.Attach(FormsOf(application));
    Dispatcher dispatcher(FormsOf(application));
    host.Observe(dispatcher);
    fake.dispatcher = &dispatcher;
    application.Form1.Show();
    const auto tick = [&](int form, int times) {
      for (int i = 0; i < times; ++i) {
        fake.timeOfDay += 30;
        if (FormsOf(application)[form]->Timer1.Enabled())
          dispatcher.Deliver(GameEvent::Make(Kind::Timer, form));
      }
    };
    tick(0, 3);
    for (const Kind kind : {Kind::DialogKey, Kind::DialogKeyUp})
      dispatcher.Deliver(GameEvent::Make(kind, 0, 0, 0, static_cast<int>(DialogKey::Return)));
    tick(1, 40);
    dispatcher.Deliver(GameEvent::Make(Kind::Click, 1, 500, 500));
    for (int step = 0; step < 8; ++step) {
      fake.keysDown = {static_cast<Key>(step % 4), Key::F1};
      tick(3, 25);
    }
    fake.cursor = {120, 1000};
    dispatcher.Deliver(GameEvent::Make(Kind::Click, 3, 120, 1000));
    tick(3, 5);
    dispatcher.Deliver(GameEvent::Make(Kind::CloseRequest, 3));
    tick(0, 2);
    dispatcher.Deliver(GameEvent::Make(Kind::CloseRequest, 0));
    host.Finish();
    EXPECT_TRUE(fake.terminated);
    EXPECT_GT(hashing.framesInPlace, 0) << "the recording host kept the window's memory hidden";
    return hashing.hashes;
  }

  // A game whose talvek has one point of structure left, played to its defeat and the defeat
  // screen, while the host says where each run stands.
  std::vector<std::string> RecordADefeat(platform::RunStanding standing) {
    testing::FakeHost fake;
    fake.standing = standing;
    HashingHost hashing(fake);
    JournalWriter writer({"test", "build", {}});
    writer.RecordTo(path_.string());
    RecordingHost host(hashing, writer);
    app::Application application(host, testing::GameTest::SharedTypeface(),
                                 testing::GameTest::SharedPictures());
    Weaken(application);
    fake.Attach(FormsOf(application));
    Dispatcher dispatcher(FormsOf(application));
    host.Observe(dispatcher);
    fake.dispatcher = &dispatcher;
    application.Form1.Show();
    const auto tick = [&](int form) {
      fake.timeOfDay += 30;
      if (FormsOf(application)[form]->Timer1.Enabled())
        dispatcher.Deliver(GameEvent::Make(Kind::Timer, form));
    };
    tick(0);
    for (const Kind kind : {Kind::DialogKey, Kind::DialogKeyUp})
      dispatcher.Deliver(GameEvent::Make(kind, 0, 0, 0, static_cast<int>(DialogKey::Return)));
    for (int i = 0; i < 40; ++i) tick(1);
    dispatcher.Deliver(GameEvent::Make(Kind::Click, 1, 500, 500));
    for (int i = 0; i < 20'000 && !application.Form5.Visible(); ++i) tick(3);
    EXPECT_TRUE(application.Form5.Visible());
    for (int i = 0; i < 10; ++i) tick(4);
    dispatcher.Deliver(GameEvent::Make(Kind::CloseRequest, 4));
    dispatcher.Deliver(GameEvent::Make(Kind::CloseRequest, 0));
    host.Finish();
    EXPECT_EQ(fake.runsEnded.size(), 1u);
    return hashing.hashes;
  }

  // The same start in the recorded game and in its replay.
  static void Weaken(app::Application& application) {
    application.state.PlayerShield = 1;
    application.state.PlayerArmour = 0;
    application.state.PlayerStructure = 1;
  }

  std::vector<std::string> Replay(void (*prepare)(app::Application&) = nullptr) {
    std::FILE* out = std::tmpfile();
    headless::HeadlessHost headless;
    FrameHashPrinter printer(out);
    headless.OnFrameShown = [&printer](const Form& screen, const render::FrameSurface& frame) {
      printer.Presented(screen.Caption().c_str(), frame);
    };
    ReplayHost host(headless, ReadJournal(path_.string(), "test"), {true, false});
    app::Application application(host, testing::GameTest::SharedTypeface(),
                                 testing::GameTest::SharedPictures());
    if (prepare) prepare(application);
    host.Run(FormsOf(application), testing::GameTest::SharedTypeface());
    std::rewind(out);
    std::vector<std::string> lines;
    char line[128];
    while (std::fgets(line, sizeof line, out)) {
      std::string s(line);
      if (!s.empty() && s.back() == '\n') s.pop_back();
      lines.push_back(s);
    }
    std::fclose(out);
    return lines;
  }

  // Writes the recorded journal again at to, each record as change leaves it.
  template <class Change>
  void Rewrite(const fs::path& to, Change change) {
    JournalReader reader(path_.string(), "test");
    JournalWriter writer(reader.Header());
    writer.RecordTo(to.string());
    std::size_t i = 0;
    for (const Record* r = reader.Next(); r; r = reader.Next(), ++i) {
      Record copy = *r;
      change(copy, i);
      Encode(copy, writer.Records());
    }
    writer.Flush();
  }

  fs::path path_;
};

TEST_F(ReplayTest, AReplayShowsTheRecordedFramesOneForOne) {
  const std::vector<std::string> recorded = PlayAndRecord();
  // Two empty lists would be equal too, so the script must first prove that it drew plenty of
  // frames.
  ASSERT_GT(recorded.size(), 200u);
  EXPECT_EQ(Replay(), recorded);
}

// Where a run stands comes from the outside, as the time of day does: the journal keeps it, so
// that a replay, whose host keeps no table, draws the defeat screen's line as the run did.
TEST_F(ReplayTest, AReplayDrawsWhereTheRunStoodFromItsJournal) {
  const std::vector<std::string> recorded = RecordADefeat({2, 4, 9000});
  EXPECT_EQ(Replay(Weaken), recorded);
  // The line is there to be drawn: the same defeat told no standing draws other frames.
  EXPECT_NE(RecordADefeat({1, 1, 0}), recorded);
}

// A journal that the game cannot follow stops the replay at the first difference, naming the
// record: here a key answer turned into an answer for another key.
TEST_F(ReplayTest, AReplayThatGoesAstrayStopsAtTheFirstDifference) {
  PlayAndRecord();
  const fs::path changedPath = path_.string() + ".changed.tvj";
  std::size_t changed = 0;
  Rewrite(changedPath, [&](Record& r, std::size_t i) {
    if (changed || r.type != Record::Type::Key || r.key != Key::F3) return;
    r.key = Key::F2;
    changed = i;
  });
  ASSERT_GT(changed, 0u);
  const Journal journal = ReadJournal(changedPath.string(), "test");
  headless::HeadlessHost headless;
  ReplayHost host(headless, journal, {true, false});
  fs::remove(changedPath);  // the host has it open
  app::Application application(host, testing::GameTest::SharedTypeface(),
                               testing::GameTest::SharedPictures());
  try {
    host.Run(FormsOf(application), testing::GameTest::SharedTypeface());
    ADD_FAILURE() << "the replay went on";
  } catch (const ReplayError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("at record " + std::to_string(changed + 1)), std::string::npos)
        << message;
    EXPECT_NE(
        message.find(
            "the game asked for the key state of F3, but the journal holds the key state of F2"),
        std::string::npos)
        << message;
  }
}

// A replay that draws otherwise than the recorded run (another build, damage) plays on, and
// says at which checkpoint the frames first differ.
TEST_F(ReplayTest, AFrameDrawnOtherwiseIsWarnedOfAtItsCheckpoint) {
  PlayAndRecord();
  const fs::path changedPath = path_.string() + ".changed.tvj";
  int checkpoints = 0;
  Rewrite(changedPath, [&](Record& r, std::size_t) {
    if (r.type == Record::Type::Checkpoint && ++checkpoints == 2) r.hash ^= 1;
  });
  ASSERT_GE(checkpoints, 2);
  headless::HeadlessHost headless;
  ReplayHost host(headless, ReadJournal(changedPath.string(), "test"), {true, false});
  fs::remove(changedPath);
  app::Application application(host, testing::GameTest::SharedTypeface(),
                               testing::GameTest::SharedPictures());
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(host.Run(FormsOf(application), testing::GameTest::SharedTypeface()));
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("warning: frame " + std::to_string(2 * kCheckpointEvery) +
                      " is drawn otherwise than in the recorded run"),
            std::string::npos)
      << said;
}

// A crash before the first handler saves a journal of the header alone: a run that ended before
// it began, whose replay ends at once (headless) or hands over to the player at once.
TEST_F(ReplayTest, AJournalWithNoRecordsEndsAtOnce) {
  {
    JournalWriter writer({"test", "build", {}});
    writer.RecordTo(path_.string());
    writer.Flush();
  }
  const Journal journal = ReadJournal(path_.string(), "test");
  ASSERT_EQ(journal.recordCount, 0u);
  headless::HeadlessHost headless;
  int frames = 0;
  headless.OnFrameShown = [&frames](const Form&, const render::FrameSurface&) { ++frames; };
  ReplayHost host(headless, journal, {true, false});
  app::Application application(host, testing::GameTest::SharedTypeface(),
                               testing::GameTest::SharedPictures());
  ::testing::internal::CaptureStderr();
  bool ended = false;
  EXPECT_NO_THROW(ended = host.Run(FormsOf(application), testing::GameTest::SharedTypeface()));
  EXPECT_TRUE(ended);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("the replay has reached the end of its journal"), std::string::npos) << said;
  EXPECT_EQ(frames, 0);
}

}  // namespace
}  // namespace talvek::platform::journal
