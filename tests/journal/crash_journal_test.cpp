#include "platform/journal/crash_journal.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/journal/journal_file.h"

namespace talvek::platform::journal {
namespace {

namespace fs = std::filesystem;

class CrashJournalTest : public ::testing::Test {
 protected:
  CrashJournalTest()
      : state_(fs::temp_directory_path() / ("crash_test_" + std::to_string(getpid()))) {
    fs::remove_all(state_);
    setenv("XDG_STATE_HOME", state_.c_str(), 1);
  }
  ~CrashJournalTest() override {
    unsetenv("XDG_STATE_HOME");
    fs::remove_all(state_);
  }
  fs::path state_;
};

TEST_F(CrashJournalTest, AFailedTickSavesTheJournalOnceInTheStateFolder) {
  JournalWriter writer({"1.0", "b", {}});
  for (int i = 0; i < 50; ++i) writer.Records().TimeOfDay(i);
  CrashJournal crash(writer);
  EXPECT_EQ(fs::path(crash.Path()).parent_path(), state_ / "talvek");
  EXPECT_FALSE(fs::exists(state_)) << "nothing is written before anything goes wrong";
  const std::string told = crash.SaveAfterFailure();
  EXPECT_NE(told.find(crash.Path()), std::string::npos) << told;
  EXPECT_EQ(ReadJournal(crash.Path(), "1.0").recordCount, 50u);
  EXPECT_EQ(crash.SaveAfterFailure(), "") << "saved once per run";
}

// Deeper than any stack: its end is out of the compiler's sight.
[[gnu::noinline]] int Recurse(int depth, const volatile int& limit) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  return depth == limit ? 0 : Recurse(depth + 1, limit) + frame[0];
}
const volatile int kNoLimit = -1;

// The folder keeps the newest crash journals: room for this run's is made when the signals
// are caught, and a save after a failed tick leaves as many as are kept.
TEST_F(CrashJournalTest, OnlyTheNewestCrashJournalsAreKept) {
  const fs::path folder = state_ / "talvek";
  fs::create_directories(folder);
  for (int day = 10; day < 25; ++day)
    std::ofstream(folder / ("crash-202601" + std::to_string(day) + "-120000-7.tvj")) << "x";
  std::ofstream(folder / "settings-notes.txt") << "not a journal";
  const auto journals = [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  };
  JournalWriter writer({"1.0", "b", {}});
  CrashJournal crash(writer);
  crash.CatchFatalSignals();
  std::vector<std::string> left = journals();
  ASSERT_EQ(left.size(), CrashJournal::kKeptJournals - 1 + 1u);
  EXPECT_EQ(left.front(), "crash-20260116-120000-7.tvj") << "the oldest go first";
  EXPECT_EQ(left.back(), "settings-notes.txt") << "other files stay";
  ASSERT_NE(crash.SaveAfterFailure(), "");
  left = journals();
  EXPECT_EQ(left.size(), CrashJournal::kKeptJournals + 1u);
  EXPECT_NE(std::find(left.begin(), left.end(), fs::path(crash.Path()).filename()), left.end());
}

// A process that dies of a fatal signal leaves its journal behind, says where, and still
// dies of that signal: a crash, SIGQUIT (Ctrl+\), and a stack overflow, whose handler needs a
// stack of its own.
TEST_F(CrashJournalTest, AFatalSignalSavesTheJournalAndStillEndsTheProcess) {
  struct Case {
    const char* name;
    void (*die)();
  };
  const Case cases[] = {
      {"SIGFPE", [] { std::raise(SIGFPE); }},
      {"SIGQUIT", [] { std::raise(SIGQUIT); }},
      {"a stack overflow", [] { Recurse(0, kNoLimit); }},
  };
  for (const Case& c : cases) {
    fs::remove_all(state_);
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      dup2(out[1], STDERR_FILENO);
      JournalWriter writer({"1.0", "b", {}});
      for (int i = 0; i < 70; ++i) writer.Records().TimeOfDay(i);
      writer.Flush();
      CrashJournal crash(writer);
      crash.CatchFatalSignals();
      c.die();
      _exit(0);  // not reached
    }
    close(out[1]);
    int status = 0;
    waitpid(child, &status, 0);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
      said.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << c.name << ": the process went on";
    ASSERT_TRUE(fs::exists(state_ / "talvek")) << c.name << ": " << said;
    const auto file = fs::directory_iterator(state_ / "talvek")->path();
    EXPECT_NE(said.find(file.string()), std::string::npos) << c.name << ": " << said;
    EXPECT_EQ(ReadJournal(file.string(), "1.0").recordCount, 70u) << c.name;
  }
}

// A game started with SIGQUIT ignored (a background job of a script) is not the player's to
// quit: the signal stays ignored, and nothing is saved or said.
TEST_F(CrashJournalTest, AnIgnoredQuitStaysIgnored) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGQUIT, SIG_IGN);
    JournalWriter writer({"1.0", "b", {}});
    writer.Records().TimeOfDay(1);
    writer.Flush();
    CrashJournal crash(writer);
    crash.CatchFatalSignals();
    std::raise(SIGQUIT);
    _exit(fs::exists(state_ / "talvek") ? 3 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "the quit ended the game";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a crash journal was saved";
}

}  // namespace
}  // namespace talvek::platform::journal
