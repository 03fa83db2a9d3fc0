#include "platform/journal/crash_journal.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <vector>

#include "platform/os/folders.h"
#include "platform/os/paths.h"
#include "platform/os/process.h"

namespace talvek::platform::journal {

namespace {

// Where the crash journals go; with no home folder, the system's temporary folder.
std::filesystem::path CrashFolder() {
  if (const auto state = os::StateFolder()) return *state;
  std::error_code error;
  return std::filesystem::temp_directory_path(error) / "talvek";
}

std::string FileName() {
  const std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
  return "crash-" + std::string(stamp) + "-" + std::to_string(os::ProcessId()) + ".tvj";
}

std::string Telling(const std::string& path) {
  return "the journal of this run is saved in " + path +
         "; please attach it to a bug report (talvek --replay plays it back)";
}

// Removes the oldest crash journals in the folder until at most keep are left. Their names
// start with the date and time, so they sort by age.
void Prune(const std::filesystem::path& folder, std::size_t keep) {
  std::error_code error;
  std::vector<std::filesystem::path> journals;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("crash-") && name.ends_with(".tvj")) journals.push_back(entry.path());
  }
  if (journals.size() <= keep) return;
  std::sort(journals.begin(), journals.end());
  for (std::size_t i = 0; i + keep < journals.size(); ++i)
    std::filesystem::remove(journals[i], error);
}

}  // namespace

CrashJournal::CrashJournal(JournalWriter& writer)
    : writer_(writer), path_(os::Utf8(CrashFolder() / FileName())) {}

CrashJournal::~CrashJournal() = default;

std::string CrashJournal::SaveAfterFailure() {
  if (saved_) return {};
  saved_ = true;
  std::error_code error;
  const std::filesystem::path folder = os::PathFromUtf8(path_).parent_path();
  std::filesystem::create_directories(folder, error);
  if (error || !writer_.SaveCopy(path_)) return {};
  Prune(folder, kKeptJournals);
  return Telling(path_);
}

void CrashJournal::CatchFatalSignals() {
  if (guard_) return;
  // The handler cannot look at the folder, so room is made now.
  Prune(os::PathFromUtf8(path_).parent_path(), kKeptJournals - 1);
  os::FatalSave save;
  save.write = [](os::NativeFile file, const void* writer) {
    static_cast<const JournalWriter*>(writer)->SaveFromSignal(file);
  };
  save.data = &writer_;
  save.file = os::PathFromUtf8(path_);
  save.message = "talvek: " + Telling(path_) + "\n";
  guard_ = std::make_unique<os::FatalGuard>(std::move(save));
}

}  // namespace talvek::platform::journal
