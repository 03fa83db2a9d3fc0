#include "platform/os/process.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace talvek::os {

namespace fs = std::filesystem;

namespace {

// What the handler of an unhandled exception needs, made before any can come.
struct FatalTarget {
  FatalSave save;
  std::vector<std::wstring> folders;  // the folders to create, outermost first
  LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = nullptr;
  void (*previousAbort)(int) = nullptr;
  volatile LONG saving = 0;
};
FatalTarget* fatal = nullptr;

// Saves once, whichever way the fault comes.
void SaveForFault() {
  if (!fatal || !fatal->save.write || InterlockedExchange(&fatal->saving, 1) != 0) return;
  for (const std::wstring& folder : fatal->folders) CreateDirectoryW(folder.c_str(), nullptr);
  const HANDLE file = CreateFileW(fatal->save.file.c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  fatal->save.write(reinterpret_cast<NativeFile>(file), fatal->save.data);
  CloseHandle(file);
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  if (error && error != INVALID_HANDLE_VALUE)
    WriteAll(reinterpret_cast<NativeFile>(error), fatal->save.message.data(),
             fatal->save.message.size());
  OutputDebugStringA(fatal->save.message.c_str());
}

// An access violation, a stack overflow (on the stack the guarantee keeps), an illegal
// instruction: saved, then handed on to what was there before, which ends the process.
LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* exception) {
  SaveForFault();
  if (fatal && fatal->previousFilter) return fatal->previousFilter(exception);
  return EXCEPTION_CONTINUE_SEARCH;
}

// abort() and a C++ exception that nothing caught come here instead.
void OnAbort(int signal) {
  SaveForFault();
  std::signal(signal, fatal && fatal->previousAbort ? fatal->previousAbort : SIG_DFL);
  std::raise(signal);
}

volatile LONG listening = 0;
volatile LONG endRequest = 0;
HANDLE runEnded = nullptr;  // set once the run has saved what it keeps

// Runs on a thread of its own. Windows ends the process when the handler returns from a close,
// a log-off or a shut-down (within a few seconds in any case), so the handler waits for the
// run to have saved what it keeps.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  if (!listening) return FALSE;  // the default: the process ends at once
  InterlockedExchange(&endRequest, static_cast<LONG>(event) + 1);
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
    WaitForSingleObject(runEnded, 4000);
  return TRUE;
}

}  // namespace

void SetUpProcess() {
  _setmode(_fileno(stdout), _O_BINARY);
  // A fault ends the game with its crash journal saved, not with the system's own error box.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
}

FatalGuard::FatalGuard(FatalSave save) {
  if (fatal) return;
  active_ = true;
  fatal = new FatalTarget;
  fatal->save = std::move(save);
  fs::path folder;
  for (const auto& part : fatal->save.file.parent_path()) {
    folder /= part;
    if (folder.has_relative_path()) fatal->folders.push_back(folder.native());
  }
  // Room on the stack for the handler when the fault is a stack overflow.
  ULONG guarantee = 64u << 10;
  SetThreadStackGuarantee(&guarantee);
  fatal->previousFilter = SetUnhandledExceptionFilter(OnUnhandledException);
  fatal->previousAbort = std::signal(SIGABRT, OnAbort);
}

FatalGuard::~FatalGuard() {
  if (!active_) return;
  SetUnhandledExceptionFilter(fatal->previousFilter);
  std::signal(SIGABRT, fatal->previousAbort ? fatal->previousAbort : SIG_DFL);
  delete fatal;
  fatal = nullptr;
}

void CatchEndRequests() {
  if (!runEnded) runEnded = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void ListenForEnd(bool on) {
  InterlockedExchange(&listening, on ? 1 : 0);
}

bool EndRequested() {
  return endRequest != 0;
}

void EndAsRequested() {
  if (!endRequest) return;
  std::fflush(nullptr);
  if (runEnded) SetEvent(runEnded);
  // The status a console's Ctrl+C leaves.
  ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
}

// Nothing is forked on Windows: SDL's message box belongs to the game's own process.
void ChildrenEndWithUs() {}

int ProcessId() {
  return static_cast<int>(GetCurrentProcessId());
}

}  // namespace talvek::os
