// What only POSIX has: SIGQUIT (Ctrl+\), a player's way to ask for what a crash leaves, and a
// game started with it ignored.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/journal/journal_file.h"
#include "tests/journal/crash_fixture.h"

namespace talvek::platform::journal {
namespace {

using testing::CrashJournalTest;

TEST_F(CrashJournalTest, QuitSavesTheJournalAndStillEndsTheProcess) {
  EXPECT_EXIT(DieAfterRecords(70, [] { std::raise(SIGQUIT); }), ::testing::KilledBySignal(SIGQUIT),
              ::testing::HasSubstr("the journal of this run is saved in "));
  const std::vector<std::filesystem::path> saved = Journals();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(ReadJournal(saved.front().string(), "1.0").recordCount, 70u);
}

// Started by a script as a background job, the game is not the player's to quit: the signal
// stays ignored, and nothing is saved or said.
TEST_F(CrashJournalTest, AnIgnoredQuitStaysIgnored) {
  EXPECT_EXIT(
      {
        std::signal(SIGQUIT, SIG_IGN);
        DieAfterRecords(1, [] { std::raise(SIGQUIT); });
        std::exit(Journals().empty() ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), ::testing::Not(::testing::HasSubstr("journal")));
}

}  // namespace
}  // namespace talvek::platform::journal
