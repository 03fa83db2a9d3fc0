#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/journal/journal_writer.h"
#include "platform/run_summary.h"
#include "scores/score_file.h"

namespace talvek::app {

// The player's best runs as a game played on the devices keeps them: each run that ends goes
// into the table in the data folder, and the journal of the game up to the run's end goes
// beside it, saved once the handler that ended the run has returned (a journal holds whole
// handlers). A replay keeps none. Without a data folder, or when the table cannot be written,
// the game plays on and says why.
class BestRuns {
 public:
  // A game's journal up to a run's end is kept up to this size (about 100 minutes of battle);
  // a run of a longer game is kept without one, unproven.
  static constexpr std::size_t kMaxJournalBytes = 4u << 20;

  BestRuns(platform::journal::JournalWriter& writer, std::function<void(const std::string&)> warn);

  // Keeps the run; where it stands, or none when it could not be kept.
  std::optional<platform::RunStanding> Keep(const platform::RunSummary& run);
  // Saves the journals of the runs kept since the last call, as the journal stands now.
  void SaveJournals();

 private:
  platform::journal::JournalWriter& writer_;
  std::function<void(const std::string&)> warn_;
  std::optional<scores::ScoreFile> file_;
  std::vector<std::filesystem::path> unsaved_;
};

}  // namespace talvek::app
