#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/run_summary.h"

namespace talvek::scores {

// One of the player's best runs, with the journal that proves it.
struct Entry {
  std::int32_t score = 0;
  std::int32_t level = 1;          // the level reached, 1 to 5
  std::uint16_t achievements = 0;  // achievement n earned: bit n - 1
  platform::RunEnding ending = platform::RunEnding::Defeat;
  std::int64_t playMs = 0;  // the time in battle
  std::string date;         // when it ended, in UTC: "2026-01-03T18:42:10Z"
  // The journal of its game up to the run's end, a file of the runs folder; empty when none
  // was kept. `run` is the run's number among the runs of that game, from 1.
  std::string journal;
  int run = 1;

  friend bool operator==(const Entry&, const Entry&) = default;
};

// The table keeps the best ten runs.
inline constexpr std::size_t kKeptRuns = 10;

// The order of the table: the higher score first, and of two equal ones the earlier.
bool Before(const Entry& a, const Entry& b);

// Sorts the entries, best first (equal ones in the order given), and keeps the best
// kKeptRuns; the ones that fall out are returned.
std::vector<Entry> KeepBest(std::vector<Entry>& entries);

// Where `entry`, just kept, stands among the entries (sorted and cut by KeepBest).
platform::RunStanding StandingOf(const std::vector<Entry>& entries, const Entry& entry);

// The file name a journal of the runs folder may have: the game's own names are of this kind,
// and a name from the file that is not (a path, "..") is never opened or removed.
bool IsJournalName(std::string_view name);

// "defeat", "won", "left".
std::string_view EndingName(platform::RunEnding ending);

// The largest score table read; ten entries take about 2 KB.
inline constexpr std::size_t kMaxTableBytes = 64 * 1024;

struct ParsedTable {
  std::vector<Entry> entries;         // sorted, the best kKeptRuns
  std::vector<std::string> warnings;  // "path:line: problem; what is done instead"
  bool readable = true;  // false: nothing of the text could be used (not TOML, too large, deep)
};

// Reads a table from TOML text; `source` names the file in the warnings. An entry with a
// mistake is left out with a warning and the others are kept; a key the game does not know is
// ignored with a warning.
ParsedTable ParseTable(std::string_view text, const std::string& source);

// The table as its file holds it, best first.
std::string FormatTable(const std::vector<Entry>& entries);

}  // namespace talvek::scores
