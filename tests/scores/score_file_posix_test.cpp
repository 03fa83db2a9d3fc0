// The score file's rules that take the POSIX half's means to test: a named pipe and links at
// the table's path, and two processes at once.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "tests/scores/score_file_fixture.h"

namespace talvek::scores {
namespace {

namespace fs = std::filesystem;

// As for the other hostile tables: one warning, kept aside (a link itself, not what it names),
// and the run kept in a new table.
TEST_F(ScoreFileTest, APipeOrALinkInPlaceOfTheTableIsOneWarningAndKeptAside) {
  const fs::path path = file_.Path();
  const fs::path precious = folder_ / "precious.txt";
  struct Case {
    const char* name;
    std::function<void()> make;
    std::string problem;
  };
  const std::vector<Case> cases = {
      {"a named pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
       ": is not a regular file"},
      {"a link to itself, unreadable", [&] { fs::create_symlink(path.filename(), path); },
       ": cannot read it: "},
      {"a link to another file",
       [&] {
         Write(precious, "the player's own notes\n");
         fs::create_symlink(precious, path);
       },
       ":1: not a score table: "},
  };
  for (const Case& c : cases) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    c.make();
    const ScoreFile::Kept kept = file_.Keep(ARun(700), true);
    ASSERT_EQ(kept.warnings.size(), 1u)
        << c.name << ": " << ::testing::PrintToString(kept.warnings);
    EXPECT_EQ(kept.warnings[0].rfind(path.string() + c.problem, 0), 0u) << kept.warnings[0];
    fs::path copy = path;
    copy += ".broken";
    EXPECT_TRUE(fs::exists(fs::symlink_status(copy))) << c.name;
    if (fs::exists(precious)) {
      EXPECT_EQ(Read(precious), "the player's own notes\n") << c.name;
    }
    const ScoreFile::Loaded loaded = file_.Load();
    ASSERT_EQ(loaded.entries.size(), 1u) << c.name;
    EXPECT_EQ(loaded.entries[0].score, 700) << c.name;
  }
}

// Two games that end runs at the same moment: each merges under the lock into the table as
// the other left it, so neither loses the other's. The children hold the new table back
// before its rename, so that without the lock they would overwrite each other.
TEST_F(ScoreFileTest, TwoProcessesWritingAtOnceKeepBothRuns) {
  constexpr int kGames = 4;
  std::vector<pid_t> children;
  for (int g = 0; g < kGames; ++g) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ScoreFile file(folder_);
      file.BeforeRename = [] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); };
      int status = 0;
      try {
        for (int run = 1; run <= 2; ++run) file.Keep(ARun(1000 * g + run, run), true);
      } catch (...) {
        status = 1;
      }
      ::_exit(status);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const ScoreFile::Loaded loaded = file_.Load();
  EXPECT_TRUE(loaded.warnings.empty());
  std::vector<std::int32_t> scores;
  for (const Entry& e : loaded.entries) scores.push_back(e.score);
  EXPECT_EQ(scores, (std::vector<std::int32_t>{3002, 3001, 2002, 2001, 1002, 1001, 2, 1}));
  // Every journal name is its own, though the runs ended in the same second.
  for (std::size_t i = 0; i < loaded.entries.size(); ++i)
    for (std::size_t j = i + 1; j < loaded.entries.size(); ++j)
      EXPECT_NE(loaded.entries[i].journal, loaded.entries[j].journal);
}

}  // namespace
}  // namespace talvek::scores
