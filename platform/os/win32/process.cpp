#include "platform/os/process.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>  // with shellapi.h's CommandLineToArgvW

#include <csignal>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "platform/os/win32/text.h"

namespace talvek::os {

namespace fs = std::filesystem;

namespace {

// The faults that the C runtime turns into signals before any exception filter sees them (a
// division by zero under mingw-w64's runtime), and abort(), which a C++ exception that nothing
// caught calls.
constexpr int kFaultSignals[] = {SIGSEGV, SIGFPE, SIGILL, SIGABRT};

// What the handlers of a fault need, made before any can come.
struct FatalTarget {
  FatalSave save;
  std::vector<std::wstring> folders;  // the folders to create, outermost first
  std::wstring box;                   // what a player without a console is shown
  LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = nullptr;
  void (*previousSignal[std::size(kFaultSignals)])(int) = {};
  volatile LONG saving = 0;
};
FatalTarget* fatal = nullptr;

DWORD WINAPI ShowFaultBox(void* text) {
  MessageBoxW(nullptr, static_cast<const wchar_t*>(text), L"Talvek",
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TOPMOST);
  return 0;
}

// Where the message goes: to standard error, or where the game has none (a program of the
// desktop started from its icon) into a box, shown from a thread of its own, as the fault may
// have left this one no stack.
void Tell() {
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  if (error && error != INVALID_HANDLE_VALUE &&
      WriteAll(reinterpret_cast<NativeFile>(error), fatal->save.message.data(),
               fatal->save.message.size()))
    return;
  const HANDLE box = CreateThread(nullptr, 0, ShowFaultBox, fatal->box.data(), 0, nullptr);
  if (!box) return;
  WaitForSingleObject(box, INFINITE);
  CloseHandle(box);
}

// Saves once, whichever way the fault comes.
void SaveForFault() {
  if (!fatal || !fatal->save.write || InterlockedExchange(&fatal->saving, 1) != 0) return;
  for (const std::wstring& folder : fatal->folders) CreateDirectoryW(folder.c_str(), nullptr);
  const HANDLE file = CreateFileW(fatal->save.file.c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  fatal->save.write(reinterpret_cast<NativeFile>(file), fatal->save.data);
  CloseHandle(file);
  OutputDebugStringA(fatal->save.message.c_str());
  Tell();
}

// An access violation, a stack overflow (on the stack the guarantee keeps), an illegal
// instruction: saved and told, then the process ends with the fault's code as its status. The
// system's own report of the fault would be a second box after ours, and under Wine a debugger.
LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS*) {
  SaveForFault();
  return EXCEPTION_EXECUTE_HANDLER;
}

// Saved and told, then the signal's own end (the C runtime's status 3).
void OnFaultSignal(int signal) {
  SaveForFault();
  for (std::size_t i = 0; i < std::size(kFaultSignals); ++i) {
    if (kFaultSignals[i] != signal) continue;
    const auto previous = fatal ? fatal->previousSignal[i] : nullptr;
    std::signal(signal, previous && previous != SIG_ERR ? previous : SIG_DFL);
  }
  std::raise(signal);
}

bool Missing(DWORD standard) {
  const HANDLE handle = GetStdHandle(standard);
  return handle == nullptr || handle == INVALID_HANDLE_VALUE;
}

// A program of the desktop gets no standard output or error where nothing is sent to them: it
// takes those of the console it was started from, if any. The fault handler writes to the
// standard error handle itself, so that is set too.
void PrintToTheConsole() {
  const bool noOutput = Missing(STD_OUTPUT_HANDLE);
  const bool noError = Missing(STD_ERROR_HANDLE);
  if ((!noOutput && !noError) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (noOutput && std::freopen("CONOUT$", "w", stdout))
    SetStdHandle(STD_OUTPUT_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout))));
  if (noError && std::freopen("CONOUT$", "w", stderr))
    SetStdHandle(STD_ERROR_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stderr))));
}

volatile LONG listening = 0;
volatile LONG endRequest = 0;
HANDLE runEnded = nullptr;  // set once the run has saved what it keeps

// Runs on a thread of its own. Windows ends the process when the handler returns from a close,
// a log-off or a shut-down (within a few seconds in any case), so the handler waits for the
// run to have saved what it keeps.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  // At once, with the status of a console's Ctrl+C on every system (Wine's own default ends
  // with 0, as if the run had ended well).
  if (!listening) ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
  InterlockedExchange(&endRequest, static_cast<LONG>(event) + 1);
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
    WaitForSingleObject(runEnded, 4000);
  return TRUE;
}

}  // namespace

void SetUpProcess() {
  PrintToTheConsole();
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  // A fault ends the game with its crash journal saved, not with the system's own error box.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
}

std::vector<std::string> CommandLine(int argc, char** argv) {
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!words) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> line;
  for (int i = 0; i < count; ++i) line.push_back(Narrow(words[i]));
  LocalFree(words);
  return line;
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
  std::string told = fatal->save.message;
  if (told.starts_with("talvek: ")) told.erase(0, 8);
  while (told.ends_with("\n")) told.pop_back();
  if (!told.empty() && told[0] >= 'a' && told[0] <= 'z')
    told[0] = static_cast<char>(told[0] - 'a' + 'A');
  fatal->box = L"Talvek stopped at a fault.\n\n" + Wide(told);
  // Room on the stack for the handler when the fault is a stack overflow.
  ULONG guarantee = 64u << 10;
  SetThreadStackGuarantee(&guarantee);
  fatal->previousFilter = SetUnhandledExceptionFilter(OnUnhandledException);
  for (std::size_t i = 0; i < std::size(kFaultSignals); ++i)
    fatal->previousSignal[i] = std::signal(kFaultSignals[i], OnFaultSignal);
}

FatalGuard::~FatalGuard() {
  if (!active_) return;
  SetUnhandledExceptionFilter(fatal->previousFilter);
  for (std::size_t i = 0; i < std::size(kFaultSignals); ++i) {
    const auto previous = fatal->previousSignal[i];
    std::signal(kFaultSignals[i], previous && previous != SIG_ERR ? previous : SIG_DFL);
  }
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

// Windows wakes a thread that waited on an event with a short boost of its own already.
void RequestPromptWakeUps() {}

void LowerThreadPriority() {
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);
}

}  // namespace talvek::os
