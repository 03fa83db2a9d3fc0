// Plays a short game with a scripted player on the headless host and records it as the
// journal fixture that the replay test plays back: the title, Start, the intro, the level-1
// battle won, the level-complete click into level 2, that battle lost, the defeat click and
// the retry's intro, a few battle ticks, Escape, and Exit. Beside the journal it writes the
// hashes of every 200th frame shown and of the last.
//
// Usage: record_fixture JOURNAL HASHES GAME_VERSION [LEVEL_2_JOURNAL [LEVEL_COMPLETE_JOURNAL]]
// LEVEL_2_JOURNAL: a copy of the journal saved three seconds into the battle of level 2, as a
// crash journal is saved, for the end-to-end tests: its replay hands the game over to the
// player there. LEVEL_COMPLETE_JOURNAL: the same, on the level-complete screen of level 1.
// With FIXTURE_TRACE set it prints the level-1 fight every 3 s, to see why a player lost.
// The player reads the game's state to decide what to press, as a person reads the screen;
// the journal holds only what the platform handed the game.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/application.h"
#include "platform/dispatcher.h"
#include "platform/journal/frame_hash.h"
#include "platform/journal/journal_writer.h"
#include "platform/journal/recording_host.h"
#include "platform/widgets/dialog.h"
#include "tests/support/fake_host.h"
#include "tests/support/game_fixture.h"

namespace talvek {
namespace {

using platform::GameEvent;
using platform::Key;
using Kind = GameEvent::Kind;

constexpr int kCheckpointEvery = 200;

class Player final : public platform::Host {
 public:
  explicit Player(testing::FakeHost& fake) : fake_(fake) {}
  std::vector<std::string> checkpoints;
  std::uint64_t frames = 0;
  std::string lastFrame;

  std::int32_t TimeOfDayMs() override { return fake_.TimeOfDayMs(); }
  bool KeyDown(Key key) override { return fake_.KeyDown(key); }
  render::Point CursorPos() override { return fake_.CursorPos(); }
  void FormShown(platform::Form& form) override { fake_.FormShown(form); }
  void FormHidden(platform::Form& form) override { fake_.FormHidden(form); }
  void Terminate() override { fake_.Terminate(); }
  void Present(platform::Form& form, const render::FrameSurface& surface) override {
    if (&form != fake_.TopScreen()) return;
    ++frames;
    char line[64];
    std::snprintf(line, sizeof line, "%llu %s %016llx", static_cast<unsigned long long>(frames),
                  form.Caption().c_str(),
                  static_cast<unsigned long long>(platform::journal::FrameHash(surface)));
    lastFrame = line;
    if (frames % kCheckpointEvery == 1) checkpoints.push_back(line);
  }
  std::unique_ptr<platform::MediaPlayer> OpenMediaPlayer(const std::string& name,
                                                         platform::SoundRole role) override {
    return fake_.OpenMediaPlayer(name, role);
  }
  void PauseSound(bool paused) override { fake_.PauseSound(paused); }
  void SetVolume(platform::SoundRole role, int percent) override { fake_.SetVolume(role, percent); }
  void ReportError(std::string_view message) override { fake_.ReportError(message); }

 private:
  testing::FakeHost& fake_;
};

struct Session {
  Session(const std::string& journal, const std::string& version)
      : writer({version, "fixture", {}}, platform::journal::JournalWriter::Frames::AtFlush),
        player(fake),
        recorder(player, writer) {
    writer.RecordTo(journal);
    application = std::make_unique<app::Application>(recorder, testing::GameTest::SharedTypeface(),
                                                     testing::GameTest::SharedPictures());
    forms = {&application->Form1, &application->Form2, &application->Form3,
             &application->Form4, &application->Form5, &application->Form6};
    fake.Attach(forms);
    dispatcher = std::make_unique<platform::Dispatcher>(forms);
    recorder.Observe(*dispatcher);
    recorder.UseClock([this] { return clock * 1000; });
    fake.dispatcher = dispatcher.get();
    fake.timeOfDay = 13 * 3600 * 1000;
    application->Form1.Show();
  }

  void Send(Kind kind, int form, int x = 0, int y = 0, int value = 0) {
    dispatcher->Deliver(GameEvent::Make(kind, form, x, y, value));
  }

  // One step of the message loop: 10 ms pass, and every enabled timer that is due fires.
  void Step() {
    fake.timeOfDay += 10;
    clock += 10;
    for (int f = 0; f < 6; ++f) {
      platform::Timer& t = forms[static_cast<std::size_t>(f)]->Timer1;
      if (!t.Enabled() || clock % t.Interval() != 0) continue;
      Send(Kind::Timer, f);
    }
  }
  void Run(int ms) {
    for (int i = 0; i < ms / 10; ++i) Step();
  }

  // The row from which a missile launched at x = 500 meets the middle of one of the level-1
  // boss's hit boxes: a missile climbs 10 rows for every 15 columns.
  int AimAtBoss() const {
    const battle::GameState& s = application->state;
    const int low = 105, high = application->Form4.ClientHeight() - 250;
    int best = high;
    for (const auto& [boxX, boxY] : {std::pair{380, 223}, std::pair{140, 146}}) {
      const int ticks = (s.BossX + boxX - (500 + 136)) / 15;
      const int y = s.BossY + boxY + 10 * ticks - 21;
      if (y >= low && y <= high) return y;
      best = std::min(best, std::max(y, low));
    }
    return best;
  }

  // Holds the keys that steer the ship towards (x, y), and F1.
  void Steer(int x, int y) {
    const battle::GameState& s = application->state;
    testing::KeySet keys = {Key::F1};
    const bool up = s.PlayerY > y + 8, down = s.PlayerY < y - 8;
    const bool left = s.PlayerX > x + 8, right = s.PlayerX < x - 8;
    // Each cursor key pushes along a diagonal: up-left, down-right, down-left, up-right.
    if (up && right)
      keys.insert(Key::Up);
    else if (up && left)
      keys.insert(Key::Left);
    else if (down && right)
      keys.insert(Key::Right);
    else if (down && left)
      keys.insert(Key::Down);
    else if (up)
      keys.insert(Key::Left), keys.insert(Key::Up);
    else if (down)
      keys.insert(Key::Right), keys.insert(Key::Down);
    else if (right)
      keys.insert(Key::Right), keys.insert(Key::Up);
    else if (left)
      keys.insert(Key::Left), keys.insert(Key::Down);
    if (s.PlayerArmour < 150 && s.CapacitorLoad < 50) keys.insert(Key::F2);
    fake.keysDown = keys;
  }

  testing::FakeHost fake;
  platform::journal::JournalWriter writer;
  Player player;
  platform::journal::RecordingHost recorder;
  std::unique_ptr<app::Application> application;
  std::vector<platform::Form*> forms;
  std::unique_ptr<platform::Dispatcher> dispatcher;
  long clock = 0;
};

int Record(const std::string& journal, const std::string& hashes, const std::string& version,
           const std::string& levelTwo, const std::string& levelComplete) {
  Session g(journal, version);
  const battle::GameState& s = g.application->state;
  g.Run(300);
  // Start, by Return pressed and let go.
  g.Send(Kind::DialogKey, 0, 0, 0, static_cast<int>(platform::DialogKey::Return));
  g.Send(Kind::DialogKeyUp, 0, 0, 0, static_cast<int>(platform::DialogKey::Return));
  g.Run(2000);
  g.Send(Kind::Click, 1, 960, 540);  // the intro's click: into the battle
  // Level 1: through the approach wave and at the boss, the guns always firing.
  for (int ms = 0; ms < 10 * 60 * 1000 && !g.application->Form6.Visible(); ms += 10) {
    if (s.FrigatesLeft > 0)
      g.Steer(200, s.FrigateY + 200);
    else
      g.Steer(500, g.AimAtBoss());
    g.Step();
    if (std::getenv("FIXTURE_TRACE") && ms % 3000 == 0)
      std::fprintf(stderr, "%6d left %d P(%d,%d) %d/%d/%d cap %d B(%d,%d) %d/%d/%d\n", ms,
                   s.FrigatesLeft, s.PlayerX, s.PlayerY, s.PlayerShield, s.PlayerArmour,
                   s.PlayerStructure, s.CapacitorLoad, s.BossX, s.BossY, s.BossShield, s.BossArmour,
                   s.BossStructure);
    if (g.application->Form5.Visible()) {
      std::fprintf(stderr, "record_fixture: the scripted player lost level 1\n");
      return 1;
    }
  }
  if (!g.application->Form6.Visible()) {
    std::fprintf(stderr, "record_fixture: level 1 was not won in ten minutes\n");
    return 1;
  }
  g.fake.keysDown.clear();
  g.Run(1500);
  if (!levelComplete.empty() && !g.writer.SaveCopy(levelComplete)) {
    std::fprintf(stderr, "record_fixture: cannot write %s\n", levelComplete.c_str());
    return 1;
  }
  g.Send(Kind::Click, 5, 960, 540);  // on to level 2
  // Level 2: the player lets the boss win.
  g.Run(3000);
  if (!levelTwo.empty() && !g.writer.SaveCopy(levelTwo)) {
    std::fprintf(stderr, "record_fixture: cannot write %s\n", levelTwo.c_str());
    return 1;
  }
  for (int ms = 0; ms < 10 * 60 * 1000 && !g.application->Form5.Visible(); ms += 10) g.Step();
  if (!g.application->Form5.Visible()) {
    std::fprintf(stderr, "record_fixture: level 2 was not lost in ten minutes\n");
    return 1;
  }
  g.Run(1500);
  g.Send(Kind::Click, 4, 960, 540);  // the retry, through the intro
  g.Run(1000);
  g.Send(Kind::Click, 1, 960, 540);
  g.fake.keysDown = {Key::Up};
  g.Run(500);
  g.fake.keysDown.clear();
  g.Send(Kind::CloseRequest, 3);  // Escape
  g.Run(300);
  g.Send(Kind::CloseRequest, 0);  // the title's Exit
  g.recorder.Finish();

  std::FILE* out = std::fopen(hashes.c_str(), "w");
  if (!out) {
    std::perror(hashes.c_str());
    return 1;
  }
  for (const std::string& line : g.player.checkpoints) std::fprintf(out, "%s\n", line.c_str());
  if (g.player.checkpoints.empty() || g.player.checkpoints.back() != g.player.lastFrame)
    std::fprintf(out, "%s\n", g.player.lastFrame.c_str());
  std::fclose(out);
  std::fprintf(stderr, "record_fixture: %llu frames, %zu bytes of journal\n",
               static_cast<unsigned long long>(g.player.frames), g.writer.KeptBytes());
  return 0;
}

}  // namespace
}  // namespace talvek

int main(int argc, char** argv) {
  if (argc < 4 || argc > 6) {
    std::fprintf(stderr,
                 "usage: record_fixture JOURNAL HASHES GAME_VERSION [LEVEL_2_JOURNAL "
                 "[LEVEL_COMPLETE_JOURNAL]]\n");
    return 2;
  }
  return talvek::Record(argv[1], argv[2], argv[3], argc >= 5 ? argv[4] : "",
                        argc == 6 ? argv[5] : "");
}
