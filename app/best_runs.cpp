/*
 * Keeping a run takes two steps joined by the list of unsaved paths: Keep enters the score and
 * notes where its journal belongs, and SaveJournals later writes the journal to each noted path.
 */
#include "app/best_runs.h"

#include <chrono>
#include <exception>

#include "platform/os/folders.h"
#include "platform/os/paths.h"

namespace talvek::app {

BestRuns::BestRuns(platform::journal::JournalWriter& writer,
                   std::function<void(const std::string&)> warn)
    : writer_(writer), warn_(std::move(warn)) {
  if (const auto folder = os::DataFolder()) file_.emplace(*folder);
}

std::optional<platform::RunStanding> BestRuns::Keep(const platform::RunSummary& run) {
  if (!file_) return std::nullopt;
  // The limit itself still fits: 4194304 bytes pass, 4194305 do not.
  const bool journalFits = writer_.KeptBytes() <= kMaxJournalBytes;
  try {
    scores::ScoreFile::Kept kept =
        file_->Keep(scores::EntryOf(run, std::chrono::system_clock::now()), journalFits);
    for (const std::string& warning : kept.warnings) warn_(warning);
    if (kept.journal) unsaved_.push_back(*kept.journal);
    if (!journalFits && kept.standing.rank > 0)
      warn_("the run's game is too long to keep its journal: its score stays unproven");
    return kept.standing;
  } catch (const std::exception& e) {
    warn_(std::string("the run could not be kept among the best: ") + e.what());
    return std::nullopt;
  }
}

void BestRuns::SaveJournals() {
  for (const std::filesystem::path& path : unsaved_)
    if (!writer_.SaveCopy(os::Utf8(path)))
      warn_("cannot save the run's journal \"" + os::Utf8(path) + "\": its score stays unproven");
  // Cleared even after a failed save, so a path is tried once and its warning is not repeated at
  // the next call.
  unsaved_.clear();
}

}  // namespace talvek::app
