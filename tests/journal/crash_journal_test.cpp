#include "platform/journal/crash_journal.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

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

// A process that dies of a fatal signal leaves its journal behind, says where, and still
// dies of that signal.
TEST_F(CrashJournalTest, AFatalSignalSavesTheJournalAndStillEndsTheProcess) {
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(out[1], STDERR_FILENO);
    JournalWriter writer({"1.0", "b", {}});
    for (int i = 0; i < 70; ++i) writer.Records().TimeOfDay(i);
    writer.Flush();
    CrashJournal crash(writer);
    crash.CatchFatalSignals();
    std::raise(SIGFPE);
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
  EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the process went on";
  ASSERT_TRUE(fs::exists(state_ / "talvek")) << said;
  const auto file = fs::directory_iterator(state_ / "talvek")->path();
  EXPECT_NE(said.find(file.string()), std::string::npos) << said;
  EXPECT_EQ(ReadJournal(file.string(), "1.0").recordCount, 70u);
}

}  // namespace
}  // namespace talvek::platform::journal
