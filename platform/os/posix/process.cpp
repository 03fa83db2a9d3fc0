/*
 * Decides how the process ends on a signal, and sets how its children and threads behave. A fatal
 * signal runs the save given to FatalGuard inside the handler, then takes the course it had
 * before. A request to end is only noted while ListenForEnd() is on; the program polls
 * EndRequested() and finishes with EndAsRequested(). This needs CatchEndRequests() to have been
 * called first.
 */
#include "platform/os/process.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <vector>

namespace talvek::os {

namespace fs = std::filesystem;

namespace {

// The index into this list also picks the entry in FatalTarget's `previous` and `caught`.
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGQUIT};
constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

constexpr std::size_t kSignalStackBytes = 64u << 10;

// What the fatal signal's handler needs, made before any signal can come.
struct FatalTarget {
  FatalSave save;
  std::vector<std::string> folders;  // the folders to create, outermost first
  struct sigaction previous[std::size(kFatalSignals)];
  bool caught[std::size(kFatalSignals)] = {};
  std::vector<char> stack = std::vector<char>(kSignalStackBytes);
  stack_t previousStack{};
};
FatalTarget* fatal = nullptr;

// Runs in a signal handler, so the paths were built beforehand, and `save.write` must keep to what
// a handler may call. Folders that exist already just make mkdir fail, which is ignored.
void OnFatalSignal(int signal) {
  if (fatal && fatal->save.write) {
    for (const std::string& folder : fatal->folders) ::mkdir(folder.c_str(), 0700);
    const int fd = ::open(fatal->save.file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
      fatal->save.write(fd, fatal->save.data);
      ::close(fd);
      WriteAll(STDERR_FILENO, fatal->save.message.data(), fatal->save.message.size());
    }
  }
  // Back to what was there before us (the default, or a sanitizer's report), and again.
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
    if (kFatalSignals[i] == signal && fatal) sigaction(signal, &fatal->previous[i], nullptr);
  // The signal is blocked while its handler runs, so this one is delivered on return, to the
  // action just restored.
  std::raise(signal);
}

bool Ignored(int number) {
  struct sigaction current {};
  return sigaction(number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

// Shared between the handler and the normal code, hence the type that a handler may read and
// write.
volatile std::sig_atomic_t listening = 0;
volatile std::sig_atomic_t endSignal = 0;

void OnEndSignal(int number) {
  if (listening) {
    endSignal = number;
    return;
  }
  // While nobody listens the signal ends the process at once: the default action takes it when
  // this handler returns.
  std::signal(number, SIG_DFL);
  std::raise(number);
}

}  // namespace

void SetUpProcess() {
  // A write past the file size limit then fails with an error that the caller can report, instead
  // of ending the process.
  std::signal(SIGXFSZ, SIG_IGN);
}

std::vector<std::string> CommandLine(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

FatalGuard::FatalGuard(FatalSave save) {
  // One guard at a time: a second one leaves the first one's save and handlers as they are.
  if (fatal) return;
  active_ = true;
  fatal = new FatalTarget;
  fatal->save = std::move(save);
  fs::path folder;
  // For /a/b/file this gathers /a and /a/b, the order in which the handler must create them.
  for (const auto& part : fatal->save.file.parent_path()) {
    folder /= part;
    if (folder != "/") fatal->folders.push_back(folder.string());
  }
  stack_t stack{};
  // A stack overflow leaves no room to run a handler on the normal stack. The alternate stack
  // belongs to the calling thread, so the guard should be destroyed on the thread that made it.
  stack.ss_sp = fatal->stack.data();
  stack.ss_size = fatal->stack.size();
  sigaltstack(&stack, &fatal->previousStack);
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  action.sa_flags = SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) {
    // A quit that the game's starter ignores is not the player's.
    if (kFatalSignals[i] == SIGQUIT && Ignored(SIGQUIT)) continue;
    fatal->caught[i] = sigaction(kFatalSignals[i], &action, &fatal->previous[i]) == 0;
  }
}

FatalGuard::~FatalGuard() {
  if (!active_) return;
  // Handlers go back first, since they use the stack and the target released below. Signals that
  // were never taken over are left alone.
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
    if (fatal->caught[i]) sigaction(kFatalSignals[i], &fatal->previous[i], nullptr);
  sigaltstack(&fatal->previousStack, nullptr);
  delete fatal;
  fatal = nullptr;
}

void CatchEndRequests() {
  for (const int number : kEndSignals) {
    // A signal ignored from the start, as nohup does with SIGHUP, stays ignored.
    if (Ignored(number)) continue;
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    sigaction(number, &action, nullptr);
  }
}

void ListenForEnd(bool on) {
  listening = on ? 1 : 0;
}

bool EndRequested() {
  // Nothing clears the noted signal, so once true this stays true.
  return endSignal != 0;
}

void EndAsRequested() {
  if (const int number = endSignal) {
    std::fflush(nullptr);  // what was printed (--stats, --frame-hashes) ends with the run
    // Ending by the signal itself, rather than by an exit code, shows the starter what ended the
    // game. Without a noted signal the function just returns.
    std::signal(number, SIG_DFL);
    std::raise(number);
  }
}

void ChildrenEndWithUs() {
  static const pid_t game = ::getpid();
  // A static, so that repeated calls register the fork handler once.
  static const bool once = [] {
    return pthread_atfork(nullptr, nullptr, [] {
             ::prctl(PR_SET_PDEATHSIG, SIGKILL);
             if (::getppid() != game) ::_exit(1);  // the game ended before the line above
           }) == 0;
  }();
  static_cast<void>(once);
}

int ProcessId() {
  return static_cast<int>(::getpid());
}

#if defined(SYS_sched_setattr)
// The kernel's own record (sched_setattr(2)); glibc has no wrapper for it.
struct SchedulingRequest {
  // The kernel reads this record by its layout, so the order and widths of the fields must stay;
  // `size` tells it how much is there, 56 bytes.
  std::uint32_t size = sizeof(SchedulingRequest);
  std::uint32_t policy = SCHED_OTHER;
  std::uint64_t flags = 0;
  std::int32_t nice = 0;
  std::uint32_t priority = 0;
  std::uint64_t runtime = 0;  // for SCHED_OTHER: the slice asked for, in ns
  std::uint64_t deadline = 0;
  std::uint64_t period = 0;
  std::uint32_t utilMin = 0;
  std::uint32_t utilMax = 0;
};

void RequestPromptWakeUps() {
  constexpr std::uint64_t kSliceNs = 1'000'000;
  SchedulingRequest request;
  errno = 0;
  // The call below sets the nice level along with the slice, so the present level is read and
  // passed back. A level of -1 is valid, so only errno tells a failure.
  request.nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
  if (errno != 0) return;
  request.runtime = kSliceNs;
  ::syscall(SYS_sched_setattr, 0, &request, 0);
}
#else
void RequestPromptWakeUps() {}
#endif

// On Linux a nice level belongs to the thread that sets it.
void LowerThreadPriority() {
  constexpr int kLower = 10;
  const auto thread = static_cast<id_t>(::gettid());
  errno = 0;
  const int now = ::getpriority(PRIO_PROCESS, thread);
  // Level 0 becomes 10; level 12 stops at 19, the lowest priority there is.
  if (errno == 0) ::setpriority(PRIO_PROCESS, thread, std::min(now + kLower, 19));
}

}  // namespace talvek::os
