/*
 * Merges finished runs into the best-runs table on disk and reads that table back. EntryOf turns a
 * run's summary into an entry; Keep then loads the table, adds the entry, trims the list and
 * writes it, all under one file lock, so that two games do not overwrite each other's runs. Load
 * takes no lock and turns a bad file into warnings and a broken flag, on which Keep moves the file
 * aside before writing.
 */
#include "scores/score_file.h"

#include <cstdio>
#include <stdexcept>
#include <system_error>

#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/os/process.h"
#include "platform/settings/settings_file.h"

namespace talvek::scores {

namespace fs = std::filesystem;

std::optional<fs::path> ScoreFile::JournalOf(const Entry& entry) const {
  if (entry.journal.empty()) return std::nullopt;
  return RunsFolder() / os::PathFromUtf8(entry.journal);
}

ScoreFile::Loaded ScoreFile::Load() const {
  Loaded loaded;
  const std::string name = os::Utf8(Path());
  const auto unusable = [&](const std::string& problem) {
    loaded.warnings.push_back(name + ": " + problem);
    loaded.broken = true;
    return loaded;
  };
  using Status = os::SmallFile::Status;
  const os::SmallFile file = os::ReadSmallFile(Path(), kMaxTableBytes);
  loaded.present = file.status != Status::Missing;
  if (file.status == Status::Missing) return loaded;
  if (const std::string problem = file.Problem(); !problem.empty()) return unusable(problem);
  ParsedTable parsed = ParseTable(file.text, name);
  loaded.entries = std::move(parsed.entries);
  loaded.warnings = std::move(parsed.warnings);
  // Even an ignored key counts as broken: the table is rewritten from the entries alone, so
  // whatever was not understood would be lost without the copy.
  loaded.broken = !loaded.warnings.empty();
  return loaded;
}

std::string ScoreFile::NewJournalName(const Entry& entry, const std::vector<Entry>& entries) const {
  // "2027-01-03T18:29:10Z" as "20270103T182910Z", with the game's process and the run.
  std::string stamp;
  for (char c : entry.date)
    if (c != '-' && c != ':') stamp += c;
  const std::string base =
      stamp + "-" + std::to_string(os::ProcessId()) + "-" + std::to_string(entry.run);
  // Run 3 of process 4242 gets "20270103T182910Z-4242-3.tvj", and if that is taken
  // "20270103T182910Z-4242-3-2.tvj". A name is taken when an entry holds it, even with its file
  // gone, or when something lies at the path, a dangling link included.
  for (int n = 1;; ++n) {
    const std::string name = base + (n == 1 ? "" : "-" + std::to_string(n)) + ".tvj";
    bool named = false;
    for (const Entry& e : entries) named = named || e.journal == name;
    std::error_code error;
    if (!named && !fs::exists(fs::symlink_status(RunsFolder() / name, error))) return name;
  }
}

void ScoreFile::RemoveJournals(const std::vector<Entry>& fallen) const {
  for (const Entry& e : fallen) {
    // An entry without a journal fails this test too, and a name that passes holds no path
    // separator, so the removal stays inside the runs folder.
    if (!IsJournalName(e.journal)) continue;
    std::error_code error;
    fs::remove(RunsFolder() / os::PathFromUtf8(e.journal), error);
  }
}

ScoreFile::Kept ScoreFile::Keep(Entry entry, bool withJournal) {
  std::error_code error;
  // This also creates the data folder above it, which must exist before the lock file can.
  fs::create_directories(RunsFolder(), error);
  if (error)
    throw std::runtime_error(os::Utf8(RunsFolder()) +
                             ": cannot create the folder: " + error.message());
  const os::FileLock lock(folder_ / "scores.lock");
  Loaded loaded = Load();
  Kept kept;
  kept.warnings = std::move(loaded.warnings);
  // What was there is kept, whole, before the table without its mistakes replaces it.
  const fs::path target = loaded.broken ? Path() : platform::LinkTarget(Path());
  if (loaded.broken) {
    const fs::path copy = platform::MoveAsideBroken(Path());
    kept.warnings.back() += "; the file is kept aside as " + os::Utf8(copy.filename()) +
                            (loaded.entries.empty() ? " and a new table begun" : "");
  }

  entry.journal = withJournal ? NewJournalName(entry, loaded.entries) : "";
  std::vector<Entry> entries = std::move(loaded.entries);
  entries.push_back(entry);
  const std::vector<Entry> fallen = KeepBest(entries);
  kept.standing = StandingOf(entries, entry);
  if (withJournal && kept.standing.rank > 0) kept.journal = RunsFolder() / entry.journal;
  // The journals go only after the new table is in place: if the write throws, the old table still
  // finds every journal it names.
  os::WriteFileAtomically(target, {FormatTable(entries)}, BeforeRename);
  RemoveJournals(fallen);
  return kept;
}

std::string UtcDate(std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  // Rounding down, not towards zero, keeps the time of day from 0 to 86399 seconds even for
  // moments before 1970.
  const auto seconds = floor<std::chrono::seconds>(when);
  const auto day = floor<days>(seconds);
  const year_month_day date(day);
  const hh_mm_ss<std::chrono::seconds> time(seconds - day);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", int{date.year()},
                unsigned{date.month()}, unsigned{date.day()},
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return text;
}

Entry EntryOf(const platform::RunSummary& run, std::chrono::system_clock::time_point when) {
  // The journal name stays empty here; Keep chooses it under the lock.
  Entry e;
  e.score = run.score;
  e.level = run.level;
  e.achievements = run.achievements;
  e.ending = run.ending;
  e.playMs = run.playMs;
  e.date = UtcDate(when);
  e.run = run.number;
  return e;
}

}  // namespace talvek::scores
