/*
 * Runs ScoreFile against real files: a test keeps runs with Keep, fills or spoils files between
 * the calls where it needs to, and reads the outcome back through Load and the folder itself.
 * Warnings are compared by the start or a fragment of their text, so that wording is part of what
 * is tested. The last test needs no folder and checks only how UtcDate prints a time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/scores/score_file_fixture.h"

namespace talvek::scores {
namespace {

TEST_F(ScoreFileTest, AFreshFolderReadsAsNoRunsAndCreatesNothing) {
  const ScoreFile::Loaded loaded = file_.Load();
  EXPECT_FALSE(loaded.present);
  EXPECT_TRUE(loaded.entries.empty());
  EXPECT_TRUE(loaded.warnings.empty());
  // Any file made by Load, even an empty table, would show here.
  EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(ScoreFileTest, TheEleventhRunPrunesTheJournalOfTheOneThatFallsOut) {
  std::vector<fs::path> journals;
  // Scores rise by 100, so each run beats those before it and ranks 1. Keep returns the journal's
  // path and the test writes the file there, which gives the later pruning something to remove.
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
  // Five scores, 600 to 1000, are better, so 550 ranks 6. The 100 that owns journals[0] becomes
  // the eleventh and drops out, which leaves 550 at index 5 and 200 last.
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
// whole, and the run is kept in a new table.
TEST_F(ScoreFileTest, AHostileTableIsOneWarningAndKeptAsideAndTheRunIsKept) {
  std::string junk;
  // The fixed seed and unsigned 32-bit wrap-around give the same bytes on every run. The top byte
  // is used because the low bits of such a generator repeat after short periods.
  std::uint32_t seed = 7;
  for (int i = 0; i < 4096; ++i) {
    seed = seed * 1664525 + 1013904223;
    junk.push_back(static_cast<char>(seed >> 24));
  }
  const fs::path path = file_.Path();
  struct Case {
    const char* name;
    std::function<void()> make;
    std::string problem;
  };
  // The deep case is 4 + 40,000 bytes long, under 64 KB (65,536), so it is refused for its nesting
  // and not for its size. The binary case pins only the colon after the path.
  const std::vector<Case> cases = {
      {"oversized", [&] { Write(path, std::string(70'000, '#')); },
       ": the file is larger than 64 KB"},
      {"deep", [&] { Write(path, "x = " + std::string(20'000, '[') + std::string(20'000, ']')); },
       ":1: the file holds arrays and inline tables nested more than 8 deep"},
      {"binary", [&] { Write(path, junk); }, ":"},
      {"a folder", [&] { fs::create_directories(path / "inside"); }, ": is a folder, not a file"},
  };
  for (const Case& c : cases) {
    // Each case leaves a new table and a .broken copy behind; without this the next one would not
    // start from an empty folder.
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
  // The 11 characters of the number's line become a string, which is valid TOML of the wrong type.
  // Were the text not found, replace would throw std::out_of_range and the test would fail.
  text.replace(text.find("score = 200"), 11, "score = \"lots\"");
  Write(file_.Path(), text);
  const ScoreFile::Kept kept = file_.Keep(ARun(100), false);
  ASSERT_EQ(kept.warnings.size(), 1u);
  EXPECT_NE(kept.warnings[0].find("; the file is kept aside as scores.toml.broken"),
            std::string::npos);
  // Unlike a table that is unreadable as a whole, this one goes on with the 300 it still holds, so
  // the warning must not speak of a new one.
  EXPECT_EQ(kept.warnings[0].find("new table"), std::string::npos) << kept.warnings[0];
  fs::path copy = file_.Path();
  copy += ".broken";
  EXPECT_EQ(Read(copy), text);
  const ScoreFile::Loaded loaded = file_.Load();
  ASSERT_EQ(loaded.entries.size(), 2u);
  EXPECT_EQ(loaded.entries[0].score, 300);
  EXPECT_EQ(loaded.entries[1].score, 100);
}

TEST(ScoreDateTest, DatesAreUtcAsTheTableKeepsThem) {
  using namespace std::chrono;
  // The one-digit month and day must be padded with zeros; the second date is a year's last
  // second, where one second more would change the year.
  const sys_seconds when =
      sys_days{year{2027} / January / 3} + hours{18} + minutes{29} + seconds{10};
  EXPECT_EQ(UtcDate(when), "2027-01-03T18:29:10Z");
  EXPECT_EQ(UtcDate(sys_days{year{1999} / December / 31} + hours{23} + minutes{59} + seconds{59}),
            "1999-12-31T23:59:59Z");
}

}  // namespace
}  // namespace talvek::scores
