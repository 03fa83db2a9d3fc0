// Makes the running talvek.exe fault from outside, as a crash in any thread of its own would:
// a thread started in it at address 0, which the game's fault handler sees as an access
// violation. Ends with 0 once the thread is started, 1 when there is no such process or it
// cannot be reached.
// Usage: fault_injector [EXE_NAME]  (talvek.exe unless told)
// tlhelp32.h builds on windows.h.
// clang-format off
#include <windows.h>
#include <tlhelp32.h>
// clang-format on

#include <cstdio>
#include <string>

namespace {

DWORD ProcessNamed(const std::wstring& name) {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  DWORD found = 0;
  for (BOOL more = Process32FirstW(snapshot, &entry); more && !found;
       more = Process32NextW(snapshot, &entry))
    if (_wcsicmp(entry.szExeFile, name.c_str()) == 0) found = entry.th32ProcessID;
  CloseHandle(snapshot);
  return found;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring name = argc > 1 ? argv[1] : L"talvek.exe";
  const DWORD id = ProcessNamed(name);
  if (!id) {
    std::fprintf(stderr, "fault_injector: no process %ls\n", name.c_str());
    return 1;
  }
  const HANDLE process = OpenProcess(PROCESS_CREATE_THREAD | PROCESS_QUERY_INFORMATION |
                                         PROCESS_VM_OPERATION | PROCESS_VM_WRITE | PROCESS_VM_READ,
                                     FALSE, id);
  if (!process) {
    std::fprintf(stderr, "fault_injector: cannot open process %lu\n", id);
    return 1;
  }
  const HANDLE thread = CreateRemoteThread(process, nullptr, 0, nullptr, nullptr, 0, nullptr);
  CloseHandle(process);
  if (!thread) {
    std::fprintf(stderr, "fault_injector: cannot start a thread in process %lu\n", id);
    return 1;
  }
  CloseHandle(thread);
  return 0;
}
