#include "platform/journal/crash_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

namespace talvek::platform::journal {

namespace {

// SIGQUIT too: a player's Ctrl+\ on a game that hangs asks for what a crash leaves.
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGQUIT};

// The handler runs on a stack of its own, so that a stack overflow (deep recursion) is caught
// as well as any other crash.
constexpr std::size_t kSignalStackBytes = 64u << 10;

// What the signal handler needs, made before any signal can come.
struct SignalTarget {
  const JournalWriter* writer = nullptr;
  const char* path = nullptr;
  std::vector<std::string> folders;  // the folders to create, outermost first
  std::string message;
  struct sigaction previous[std::size(kFatalSignals)];
  std::vector<char> stack = std::vector<char>(kSignalStackBytes);
  stack_t previousStack{};
};
SignalTarget* target = nullptr;

void OnFatalSignal(int signal) {
  if (target && target->writer) {
    for (const std::string& folder : target->folders) ::mkdir(folder.c_str(), 0700);
    const int fd = ::open(target->path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
      target->writer->SaveFromSignal(fd);
      ::close(fd);
      [[maybe_unused]] const auto n =
          ::write(STDERR_FILENO, target->message.data(), target->message.size());
    }
  }
  // Back to what was there before us (the default, or a sanitizer's report), and again.
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) {
    if (kFatalSignals[i] == signal && target) sigaction(signal, &target->previous[i], nullptr);
  }
  std::raise(signal);
}

std::filesystem::path StateFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && *state == '/') return std::filesystem::path(state) / "talvek";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : "/tmp") / ".local" / "state" / "talvek";
}

std::string FileName() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
  return "crash-" + std::string(stamp) + "-" + std::to_string(::getpid()) + ".tvj";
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
    : writer_(writer), path_((StateFolder() / FileName()).string()) {}

CrashJournal::~CrashJournal() {
  if (!catching_) return;
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
    sigaction(kFatalSignals[i], &target->previous[i], nullptr);
  sigaltstack(&target->previousStack, nullptr);
  delete target;
  target = nullptr;
}

std::string CrashJournal::SaveAfterFailure() {
  if (saved_) return {};
  saved_ = true;
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), error);
  if (error || !writer_.SaveCopy(path_)) return {};
  Prune(std::filesystem::path(path_).parent_path(), kKeptJournals);
  return Telling(path_);
}

void CrashJournal::CatchFatalSignals() {
  if (catching_ || target) return;
  catching_ = true;
  // The handler cannot look at the folder, so room is made now.
  Prune(std::filesystem::path(path_).parent_path(), kKeptJournals - 1);
  target = new SignalTarget;
  target->writer = &writer_;
  target->path = path_.c_str();
  std::filesystem::path folder;
  for (const auto& part : std::filesystem::path(path_).parent_path()) {
    folder /= part;
    if (folder != "/") target->folders.push_back(folder.string());
  }
  target->message = "talvek: " + Telling(path_) + "\n";
  stack_t stack{};
  stack.ss_sp = target->stack.data();
  stack.ss_size = target->stack.size();
  sigaltstack(&stack, &target->previousStack);
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  action.sa_flags = SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
    sigaction(kFatalSignals[i], &action, &target->previous[i]);
}

}  // namespace talvek::platform::journal
