#include "platform/journal/crash_journal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/journal/journal_file.h"
#include "platform/os/folders.h"
#include "platform/os/paths.h"
#include "tests/journal/crash_fixture.h"

namespace talvek::platform::journal {
namespace {

namespace fs = std::filesystem;
using testing::CrashJournalTest;
using testing::Died;

TEST_F(CrashJournalTest, AFailedTickSavesTheJournalOnceInTheStateFolder) {
  JournalWriter writer({"1.0", "b", {}});
  for (int i = 0; i < 50; ++i) writer.Records().TimeOfDay(i);
  CrashJournal crash(writer);
  EXPECT_EQ(os::PathFromUtf8(crash.Path()).parent_path(), *os::StateFolder());
  EXPECT_FALSE(fs::exists(state_)) << "nothing is written before anything goes wrong";
  const std::string told = crash.SaveAfterFailure();
  EXPECT_NE(told.find(crash.Path()), std::string::npos) << told;
  EXPECT_EQ(ReadJournal(crash.Path(), "1.0").recordCount, 50u);
  EXPECT_EQ(crash.SaveAfterFailure(), "") << "saved once per run";
}

// The folder keeps the newest crash journals: room for this run's is made when the signals
// are caught, and a save after a failed tick leaves as many as are kept.
TEST_F(CrashJournalTest, OnlyTheNewestCrashJournalsAreKept) {
  const fs::path folder = *os::StateFolder();
  fs::create_directories(folder);
  for (int day = 10; day < 25; ++day)
    std::ofstream(folder / ("crash-202601" + std::to_string(day) + "-120000-7.tvj")) << "x";
  std::ofstream(folder / "settings-notes.txt") << "not a journal";
  const auto journals = [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
      names.push_back(os::Utf8(e.path().filename()));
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
  EXPECT_NE(
      std::find(left.begin(), left.end(), os::Utf8(os::PathFromUtf8(crash.Path()).filename())),
      left.end());
}

// Deeper than any stack: its end is out of the compiler's sight.
[[gnu::noinline]] int Recurse(int depth, const volatile int& limit) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  return depth == limit ? 0 : Recurse(depth + 1, limit) + frame[0];
}
const volatile int kNoLimit = -1;
int* volatile kNowhere = nullptr;
const volatile int kZero = 0;
// Real faults, out of the undefined behaviour sanitizer's sight, which would report them first.
__attribute__((no_sanitize("undefined"))) void StoreToNowhere() {
  *kNowhere = 1;
}
__attribute__((no_sanitize("undefined"))) void DivideByZero() {
  std::exit(100 / kZero);
}

struct Fault {
  const char* name;
  void (*fault)();
  bool overflow = false;  // of the stack
};
void PrintTo(const Fault& fault, std::ostream* out) {
  *out << fault.name;
}

class FaultTest : public CrashJournalTest, public ::testing::WithParamInterface<Fault> {};

// A process that dies of a fault leaves its journal behind, says where, and still dies: an
// access violation (SIGSEGV), a division by zero (SIGFPE), a stack overflow, whose handler
// needs a stack of its own, and abort(), as std::terminate calls it.
TEST_P(FaultTest, SavesTheJournalAndStillEndsTheProcess) {
  // Wine 8 keeps no stack for the handler of a stack overflow, whatever the thread's guarantee
  // asks, and ends the thread without it (every process of Wine's has WINEDATADIR).
  if (GetParam().overflow && os::Environment("WINEDATADIR"))
    GTEST_SKIP() << "Wine delivers no stack overflow to a handler";
  const std::string folder = os::Utf8(*os::StateFolder());
  EXPECT_EXIT(DieAfterRecords(70, GetParam().fault), Died,
              ::testing::HasSubstr("the journal of this run is saved in " + folder));
  const std::vector<fs::path> saved = Journals();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(ReadJournal(os::Utf8(saved.front()), "1.0").recordCount, 70u);
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultTest,
                         ::testing::Values(Fault{"AccessViolation", StoreToNowhere},
                                           Fault{"DivisionByZero", DivideByZero},
                                           Fault{"StackOverflow", [] { Recurse(0, kNoLimit); },
                                                 true},
                                           Fault{"Abort", [] { std::abort(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvek::platform::journal
