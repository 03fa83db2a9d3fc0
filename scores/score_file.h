#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/run_summary.h"
#include "scores/score_table.h"

namespace talvek::scores {

// The player's table of best runs in a folder of its own (the data folder): scores.toml, the
// lock that two games take in turn to merge their runs into it (scores.lock), and the runs'
// journals (runs/). Every file read may be hostile: a table too large, too deep, not TOML, a
// folder or a device in its place, or unreadable, is one warning, and it is kept aside as
// scores.toml.broken before a new table replaces it; a run with a mistake is left out with a
// warning, and the file is kept aside before the table without it replaces it.
class ScoreFile {
 public:
  explicit ScoreFile(std::filesystem::path folder) : folder_(std::move(folder)) {}

  std::filesystem::path Path() const { return folder_ / "scores.toml"; }
  std::filesystem::path RunsFolder() const { return folder_ / "runs"; }
  // The journal file of an entry; none when the entry names none.
  std::optional<std::filesystem::path> JournalOf(const Entry& entry) const;

  struct Loaded {
    std::vector<Entry> entries;         // best first
    std::vector<std::string> warnings;  // "path:line: problem"
    bool present = false;               // something is at the path
    bool broken = false;                // a warning: the file is to be kept aside
  };
  // Reads the table as it is, creating and locking nothing; a missing file is an empty table.
  Loaded Load() const;

  struct Kept {
    platform::RunStanding standing;
    // Where the run's journal is to be saved: it is among the best, and a journal was asked.
    std::optional<std::filesystem::path> journal;
    std::vector<std::string> warnings;
  };
  // Merges the run into the table under the lock, as the table stands in the file now: the best
  // kKeptRuns stay, the journals of those that fall out are removed, and the file is replaced
  // as one step. With `withJournal`, a run among the best is given a journal name of its own.
  // Throws std::runtime_error naming the file and the reason when the table cannot be written.
  Kept Keep(Entry entry, bool withJournal);

  // Runs after the new table is flushed to its temporary file, before it replaces the old one.
  std::function<void()> BeforeRename;

 private:
  std::string NewJournalName(const Entry& entry, const std::vector<Entry>& entries) const;
  void RemoveJournals(const std::vector<Entry>& fallen) const;

  std::filesystem::path folder_;
};

// The moment as the table keeps dates: "2027-01-03T18:29:10Z".
std::string UtcDate(std::chrono::system_clock::time_point when);

// The entry of a run that ended now.
Entry EntryOf(const platform::RunSummary& run, std::chrono::system_clock::time_point when);

}  // namespace talvek::scores
