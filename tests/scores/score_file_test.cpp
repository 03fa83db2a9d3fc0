#include "scores/score_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace talvek::scores {
namespace {

namespace fs = std::filesystem;
using platform::RunEnding;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

Entry ARun(std::int32_t score, int run = 1) {
  Entry e;
  e.score = score;
  e.level = 2;
  e.date = "2027-01-03T18:29:10Z";
  e.run = run;
  return e;
}

class ScoreFileTest : public ::testing::Test {
 protected:
  ScoreFileTest()
      : folder_(fs::temp_directory_path() / ("scores_test_" + std::to_string(getpid()))) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  ~ScoreFileTest() override { fs::remove_all(folder_); }

  fs::path folder_;
  ScoreFile file_{folder_};
};

TEST_F(ScoreFileTest, AFreshFolderReadsAsNoRunsAndCreatesNothing) {
  const ScoreFile::Loaded loaded = file_.Load();
  EXPECT_FALSE(loaded.present);
  EXPECT_TRUE(loaded.entries.empty());
  EXPECT_TRUE(loaded.warnings.empty());
  EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(ScoreFileTest, TheEleventhRunPrunesTheJournalOfTheOneThatFallsOut) {
  std::vector<fs::path> journals;
  for (int i = 1; i <= 10; ++i) {
    const ScoreFile::Kept kept = file_.Keep(ARun(100 * i, i), true);
    ASSERT_TRUE(kept.journal);
    EXPECT_EQ(kept.standing.rank, 1);
    Write(*kept.journal, "journal " + std::to_string(i));
    journals.push_back(*kept.journal);
  }
  // Too low for the ten: no journal to save, and nothing removed.
  const ScoreFile::Kept low = file_.Keep(ARun(50, 11), true);
  EXPECT_EQ(low.standing, (platform::RunStanding{0, 10, 1000}));
  EXPECT_FALSE(low.journal);
  EXPECT_TRUE(fs::exists(journals[0]));
  // Among the ten: the lowest falls out with its journal.
  const ScoreFile::Kept high = file_.Keep(ARun(550, 12), true);
  EXPECT_EQ(high.standing, (platform::RunStanding{6, 10, 1000}));
  EXPECT_FALSE(fs::exists(journals[0]));
  for (std::size_t i = 1; i < journals.size(); ++i) EXPECT_TRUE(fs::exists(journals[i]));
  const ScoreFile::Loaded loaded = file_.Load();
  ASSERT_EQ(loaded.entries.size(), 10u);
  EXPECT_EQ(loaded.entries[5].score, 550);
  EXPECT_EQ(loaded.entries.back().score, 200);
  EXPECT_TRUE(loaded.warnings.empty());
}

// What may lie at the table's path instead of a table: each is one warning, is kept aside
// whole (what a link names is left alone), and the run is kept in a new table.
TEST_F(ScoreFileTest, AHostileTableIsOneWarningAndKeptAsideAndTheRunIsKept) {
  std::string junk;
  std::uint32_t seed = 7;
  for (int i = 0; i < 4096; ++i) {
    seed = seed * 1664525 + 1013904223;
    junk.push_back(static_cast<char>(seed >> 24));
  }
  const fs::path path = file_.Path();
  const fs::path precious = folder_ / "precious.txt";
  struct Case {
    const char* name;
    std::function<void()> make;
    std::string problem;
  };
  const std::vector<Case> cases = {
      {"oversized", [&] { Write(path, std::string(70'000, '#')); },
       ": the file is larger than 64 KB"},
      {"deep", [&] { Write(path, "x = " + std::string(20'000, '[') + std::string(20'000, ']')); },
       ":1: the file holds arrays and inline tables nested more than 8 deep"},
      {"binary", [&] { Write(path, junk); }, ":"},
      {"a folder", [&] { fs::create_directories(path / "inside"); }, ": is a folder, not a file"},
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
    const std::string& warning = kept.warnings[0];
    EXPECT_EQ(warning.rfind(path.string() + c.problem, 0), 0u) << c.name << ": " << warning;
    EXPECT_NE(warning.find("; the file is kept aside as scores.toml.broken and a new table begun"),
              std::string::npos)
        << c.name << ": " << warning;
    fs::path copy = path;
    copy += ".broken";
    EXPECT_TRUE(fs::exists(fs::symlink_status(copy))) << c.name;
    if (fs::exists(precious)) {
      EXPECT_EQ(Read(precious), "the player's own notes\n") << c.name;
    }
    const ScoreFile::Loaded loaded = file_.Load();
    EXPECT_TRUE(loaded.warnings.empty()) << c.name;
    ASSERT_EQ(loaded.entries.size(), 1u) << c.name;
    EXPECT_EQ(loaded.entries[0].score, 700) << c.name;
  }
}

// A mistake in one run: the file is kept aside as it was, and the table goes on without that
// run, with the new one.
TEST_F(ScoreFileTest, AMistakeInOneRunKeepsTheRestAndTheFileAsItWas) {
  file_.Keep(ARun(300), false);
  file_.Keep(ARun(200), false);
  std::string text = Read(file_.Path());
  text.replace(text.find("score = 200"), 11, "score = \"lots\"");
  Write(file_.Path(), text);
  const ScoreFile::Kept kept = file_.Keep(ARun(100), false);
  ASSERT_EQ(kept.warnings.size(), 1u);
  EXPECT_NE(kept.warnings[0].find("; the file is kept aside as scores.toml.broken"),
            std::string::npos);
  EXPECT_EQ(kept.warnings[0].find("new table"), std::string::npos) << kept.warnings[0];
  fs::path copy = file_.Path();
  copy += ".broken";
  EXPECT_EQ(Read(copy), text);
  const ScoreFile::Loaded loaded = file_.Load();
  ASSERT_EQ(loaded.entries.size(), 2u);
  EXPECT_EQ(loaded.entries[0].score, 300);
  EXPECT_EQ(loaded.entries[1].score, 100);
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

TEST(ScoreDateTest, DatesAreUtcAsTheTableKeepsThem) {
  using namespace std::chrono;
  const sys_seconds when =
      sys_days{year{2027} / January / 3} + hours{18} + minutes{29} + seconds{10};
  EXPECT_EQ(UtcDate(when), "2027-01-03T18:29:10Z");
  EXPECT_EQ(UtcDate(sys_days{year{1999} / December / 31} + hours{23} + minutes{59} + seconds{59}),
            "1999-12-31T23:59:59Z");
}

}  // namespace
}  // namespace talvek::scores
