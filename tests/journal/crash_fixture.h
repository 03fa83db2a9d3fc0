#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/journal/crash_journal.h"
#include "platform/journal/journal_writer.h"
#include "platform/os/folders.h"
#include "platform/os/paths.h"

namespace talvek::platform::journal::testing {

// A state folder of the test's own, under the test program's build folder and with a name no
// system code page holds (as a player's folder on Windows may be). It is named by the test
// alone, so that a death test's child, which runs the test's set-up again in a process of its
// own, finds the same one. The state folder is set for either system.
class CrashJournalTest : public ::testing::Test {
 protected:
  CrashJournalTest()
      : state_(std::filesystem::absolute(TALVEK_TEST_SCRATCH) /
               os::PathFromUtf8(std::string("состояние-") +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    std::filesystem::remove_all(state_);
    os::SetEnvironment("XDG_STATE_HOME", os::Utf8(state_));
    os::SetEnvironment("LOCALAPPDATA", os::Utf8(state_));
  }
  ~CrashJournalTest() override {
    os::SetEnvironment("XDG_STATE_HOME", std::nullopt);
    os::SetEnvironment("LOCALAPPDATA", std::nullopt);
    std::filesystem::remove_all(state_);
  }

  // Records, catches the faults, and dies of `fault`.
  static void DieAfterRecords(int records, void (*fault)()) {
    JournalWriter writer({"1.0", "b", {}});
    for (int i = 0; i < records; ++i) writer.Records().TimeOfDay(i);
    writer.Flush();
    CrashJournal crash(writer);
    crash.CatchFatalSignals();
    fault();
  }

  // The files in the game's state folder.
  static std::vector<std::filesystem::path> Journals() {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(*os::StateFolder(), error))
      files.push_back(entry.path());
    return files;
  }

  std::filesystem::path state_;
};

// Whether a process ended otherwise than with status 0: by a signal, or with a fault's code.
inline bool Died(int status) {
  return !::testing::ExitedWithCode(0)(status);
}

}  // namespace talvek::platform::journal::testing
