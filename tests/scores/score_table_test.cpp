/*
 * Checks the table's rules in memory, without files: the order and the cut to ten, a run's
 * standing and its wording, and the text that FormatTable writes and ParseTable reads. KeepBest
 * changes the vector it is given and returns what it cut, and StandingOf then looks a run up in
 * what remains. ParseTable returns its warnings beside the entries it could read, and its second
 * argument is the name those warnings begin with.
 */
#include "scores/score_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scores/standing.h"

namespace talvek::scores {
namespace {

using platform::RunEnding;
using platform::RunStanding;

Entry ARun(std::int32_t score, std::string date, std::string journal = "") {
  Entry e;
  e.score = score;
  e.date = std::move(date);
  e.journal = std::move(journal);
  return e;
}

std::vector<std::int32_t> Scores(const std::vector<Entry>& entries) {
  std::vector<std::int32_t> scores;
  for (const Entry& e : entries) scores.push_back(e.score);
  return scores;
}

TEST(ScoreTableTest, TheBestTenStayByScoreAndAnEarlierDateWinsATie) {
  std::vector<Entry> entries;
  for (int i = 0; i < 10; ++i)
    entries.push_back(ARun(100 * i, "2027-01-0" + std::to_string(i) + "T00:00:00Z"));
  const Entry later = ARun(500, "2027-01-09T12:00:00Z");
  const Entry earlier = ARun(500, "2026-12-31T23:59:59Z");
  // The loop has already added a 500 dated January 5. These two go in with the later date first,
  // so the order of insertion cannot produce the expected one: 2026-12-31, January 5 and January 9
  // at indices 4, 5 and 6.
  entries.push_back(later);
  entries.push_back(earlier);
  const std::vector<Entry> fallen = KeepBest(entries);
  EXPECT_EQ(Scores(entries),
            (std::vector<std::int32_t>{900, 800, 700, 600, 500, 500, 500, 400, 300, 200}));
  EXPECT_EQ(entries[4], earlier);
  EXPECT_EQ(entries[6], later);
  EXPECT_EQ(Scores(fallen), (std::vector<std::int32_t>{100, 0}));
  // Index 6 is rank 7. A run that fell out gets rank 0, while the count and the best score still
  // describe the table.
  EXPECT_EQ(StandingOf(entries, later), (RunStanding{7, 10, 900}));
  EXPECT_EQ(StandingOf(entries, fallen[0]), (RunStanding{0, 10, 900}));
}

TEST(ScoreTableTest, TheStandingLineSaysWhereTheRunStands) {
  struct Case {
    RunStanding standing;
    std::string text;
  };
  // Each standing is rank, number of runs, best score. Rank 1 names only the score, whatever the
  // count, and rank 0 has its own wording. The scores 999, 4310 and 1234567 show where commas
  // begin and that they repeat every three digits.
  const Case cases[] = {
      {{1, 1, 4310}, "New best: 4,310"},
      {{1, 10, 0}, "New best: 0"},
      {{2, 2, 999}, "2nd of your best 2 \u2014 best 999"},
      {{3, 10, 12840}, "3rd of your best 10 \u2014 best 12,840"},
      {{4, 10, 1234567}, "4th of your best 10 \u2014 best 1,234,567"},
      {{0, 10, 12840}, "Not among your best 10 \u2014 best 12,840"},
  };
  for (const Case& c : cases) EXPECT_EQ(StandingText(c.standing), c.text);
}

TEST(ScoreTableTest, TheFileFormReadsBackAsItWasWritten) {
  Entry a = ARun(12840, "2027-01-03T18:29:10Z", "20270103T182910Z-42-1.tvj");
  a.level = 5;
  // All of the low fifteen bits are set, so each achievement from 1 to 15 has to survive the way
  // into a list of numbers and back.
  a.achievements = 0x7fff;
  a.ending = RunEnding::Won;
  a.playMs = 754'321;
  a.run = 3;
  // Leaves the journal empty and several fields at their defaults, which must read back unchanged
  // too.
  Entry b = ARun(0, "2027-01-04T00:00:00Z");
  b.ending = RunEnding::Left;
  const ParsedTable read = ParseTable(FormatTable({a, b}), "scores.toml");
  EXPECT_TRUE(read.warnings.empty()) << ::testing::PrintToString(read.warnings);
  EXPECT_EQ(read.entries, (std::vector<Entry>{a, b}));
}

// A mistake in one run leaves that run out and keeps the others; a key the game does not know
// is only ignored. Each warning names the line.
TEST(ScoreTableTest, AMistakeInOneRunLosesOnlyThatRun) {
  const std::string good =
      "score = 300\nlevel = 2\nending = \"defeat\"\nachievements = [1]\nplaying_ms = 1000\n"
      "date = 2027-01-03T18:29:10Z\njournal_run = 1\n";
  struct Case {
    std::string key;   // whose line is replaced
    std::string line;  // by this one
    std::string warning;
  };
  const Case cases[] = {
      {"score", "score = -1", "score must be a whole number from 0 to 2147483647"},
      {"level", "level = 6", "level must be a whole number from 1 to 5"},
      {"ending", "ending = \"quit\"", "ending must be \"defeat\", \"won\" or \"left\""},
      {"achievements", "achievements = [1, 1]", "achievements must be a list of the numbers"},
      {"achievements", "achievements = [16]", "achievements must be a list of the numbers"},
      {"date", "date = 2027-01-03T18:29:10+01:00", "date must be a date and time in UTC"},
      {"date", "date = \"yesterday\"", "date must be a date and time in UTC"},
      {"date", "", "the run has no date"},
      {"journal_run", "journal = \"../../.bashrc.tvj\"", "journal must name a .tvj file"},
      {"journal_run", "journal = \"/tmp/x.tvj\"", "journal must name a .tvj file"},
  };
  for (const Case& c : cases) {
    std::string faulty = good;
    const std::size_t at = faulty.find(c.key + " = ");
    // Stops short of the newline, so the lines below keep their numbers; an empty replacement
    // simply removes the key.
    faulty.replace(at, faulty.find('\n', at) - at, c.line);
    // The journal cases overwrite the journal_run line, so it is added again to leave the bad path
    // as the only mistake.
    if (c.key == "journal_run") faulty += "journal_run = 1\n";
    const ParsedTable read = ParseTable("[[run]]\n" + good + "\n[[run]]\n" + faulty, "scores.toml");
    ASSERT_EQ(read.entries.size(), 1u) << c.line;
    EXPECT_EQ(read.entries[0].score, 300);
    ASSERT_EQ(read.warnings.size(), 1u) << c.line;
    EXPECT_EQ(read.warnings[0].rfind("scores.toml:1", 0), 0u) << read.warnings[0];
    EXPECT_NE(read.warnings[0].find(c.warning), std::string::npos) << read.warnings[0];
    EXPECT_NE(read.warnings[0].find("this run is left out of the table"), std::string::npos);
  }
  const ParsedTable unknown = ParseTable("[[run]]\n" + good + "colour = 1\n", "scores.toml");
  EXPECT_EQ(unknown.entries.size(), 1u);
  ASSERT_EQ(unknown.warnings.size(), 1u);
  EXPECT_EQ(unknown.warnings[0],
            "scores.toml:9: the key \"colour\" is not the game's; it is ignored");
}

}  // namespace
}  // namespace talvek::scores
