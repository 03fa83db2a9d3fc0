#pragma once

#include <memory>
#include <string>

#include "platform/journal/journal_writer.h"
#include "platform/os/process.h"

namespace talvek::platform::journal {

// Saves the journal of a run that went wrong where a player can find it and attach it to a
// bug report: in the player's state folder (os::StateFolder: ~/.local/state/talvek/), as
// "crash-<date>-<time>-<pid>.tvj". A run that goes well writes nothing there. The folder keeps
// the newest kKeptJournals of them.
class CrashJournal {
 public:
  static constexpr int kKeptJournals = 10;

  // The file this run would be saved to; works out the folder from the environment now, so
  // that a fatal signal needs nothing but system calls.
  explicit CrashJournal(JournalWriter& writer);
  ~CrashJournal();
  CrashJournal(const CrashJournal&) = delete;
  CrashJournal& operator=(const CrashJournal&) = delete;

  const std::string& Path() const { return path_; }

  // A handler failed: saves the journal (once per run) and returns the sentence to show the
  // player, naming the file; empty when it could not be saved.
  std::string SaveAfterFailure();

  // From now on a fatal fault (os::FatalGuard: a fatal signal, SIGQUIT, a stack overflow in the
  // calling thread, an unhandled exception on Windows) first saves the journal and says where
  // on standard error, then takes its usual course. One instance at a time may do this. Older
  // crash journals are removed first, leaving room for this run's.
  void CatchFatalSignals();

 private:
  JournalWriter& writer_;
  std::string path_;
  bool saved_ = false;
  std::unique_ptr<os::FatalGuard> guard_;
};

}  // namespace talvek::platform::journal
