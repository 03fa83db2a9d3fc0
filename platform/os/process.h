#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/files.h"

namespace talvek::os {

// Once, first thing in main: a write past a file size limit fails (and is reported) rather
// than end the game, and standard output and error are binary, so that what the game prints
// is the same bytes on every system. On Windows the game is a program of the desktop, with no
// console of its own: started from a console, it prints there (where its output is not sent
// elsewhere).
void SetUpProcess();

// The command line's words as UTF-8, the program's name first: argv itself on POSIX; on
// Windows the system's own command line, as argv there is in the system's code page.
std::vector<std::string> CommandLine(int argc, char** argv);

// What to save when the process dies of a fault: `write` puts the bytes into the open file.
// It runs in the fault's own context, where only WriteAll and memory already made may be used.
struct FatalSave {
  void (*write)(NativeFile file, const void* data) = nullptr;
  const void* data = nullptr;
  std::filesystem::path file;  // created with its folders when the fault comes
  std::string message;         // one line for standard error, told once the file is saved
};

// While it lives, a fatal fault first saves as told and says so, then takes its usual course:
// SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT, and SIGQUIT (Ctrl+\, a player's way to ask
// for what a crash leaves) unless whoever started the game ignores it; on Windows an unhandled
// exception, the faults the C runtime makes signals of and abort(), said in a box where the
// game has no standard error, and the process then ends with the fault's code. A stack
// overflow of the thread that made the guard is caught too, on a stack of the handler's own.
// One guard at a time; its end restores what was there before.
class FatalGuard {
 public:
  explicit FatalGuard(FatalSave save);
  ~FatalGuard();
  FatalGuard(const FatalGuard&) = delete;
  FatalGuard& operator=(const FatalGuard&) = delete;

 private:
  bool active_ = false;  // false for a guard made while another lives
};

// The requests to end the game from outside: SIGTERM, SIGINT and SIGHUP (the terminal closed);
// on Windows a console's Ctrl+C or close, a log-off or a shut-down. A request that whoever
// started the game ignores (SIGINT for a job in the background of a shell) stays ignored.
// While the message loop listens, a request is kept for the loop to end by, within its longest
// wait, so that the run ends as by Exit and saves what it has to save; anywhere else (start-up,
// an error box, the way out) it ends the process at once.
void CatchEndRequests();
void ListenForEnd(bool listening);
bool EndRequested();
// After the run: ends the process as the request would have, when one came, else returns.
void EndAsRequested();

// A child process made from here on (SDL shows its message box on X11 from one) ends with the
// game, so that no box is left behind.
void ChildrenEndWithUs();

int ProcessId();

// Asks the system to run the calling thread promptly when it wakes, in shorter turns on the
// CPU (the slice of Linux's scheduler, from 6.12, at 1 ms instead of about 3): for the message
// loop, which sleeps between frames and has each one to make by its due time. The thread's
// share of the CPU stays as it was; only a request, which changes nothing where the system
// takes none.
void RequestPromptWakeUps();

// Lowers the calling thread's priority well below the process's other threads (ten nice
// levels on POSIX: about a tenth of the CPU beside a thread of the game's own priority): for
// work in the background that must not hold up the game's frames on a busy machine.
void LowerThreadPriority();

}  // namespace talvek::os
