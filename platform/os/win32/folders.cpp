/*
 * Reads and sets environment variables as UTF-8, and finds the game's folders from them and the
 * running program's own folder. An unset or empty variable gives nullopt, as does a relative path
 * where a folder is wanted, so callers have one case of absence to handle.
 */
#include "platform/os/folders.h"

#include <windows.h>

#include <cstdlib>
#include <vector>

#include "platform/os/win32/text.h"

namespace talvek::os {

namespace fs = std::filesystem;

namespace {

std::optional<std::wstring> WideEnvironment(const wchar_t* name) {
  const DWORD n = GetEnvironmentVariableW(name, nullptr, 0);
  // The size counts the closing null: 0 is unset, 1 is set but empty.
  if (n <= 1) return std::nullopt;
  std::wstring value(n, L'\0');
  // This second call returns the length without the null, which trims the string to fit.
  value.resize(GetEnvironmentVariableW(name, value.data(), n));
  if (value.empty()) return std::nullopt;
  return value;
}

// %APPDATA% and %LOCALAPPDATA%, as Windows sets them for every user; an absolute path only.
std::optional<fs::path> GameFolderIn(const wchar_t* variable) {
  const std::optional<std::wstring> value = WideEnvironment(variable);
  if (!value) return std::nullopt;
  const fs::path base(*value);
  if (!base.is_absolute()) return std::nullopt;
  return base / L"Talvek";
}

}  // namespace

std::optional<std::string> Environment(const char* name) {
  const std::optional<std::wstring> value = WideEnvironment(Wide(name).c_str());
  if (!value) return std::nullopt;
  return Narrow(*value);
}

// The C runtime's copy of the environment, which getenv reads, changes with the system's.
void SetEnvironment(const char* name, const std::optional<std::string>& value) {
  // An empty value removes the variable, so nullopt and an empty string do the same.
  _wputenv_s(Wide(name).c_str(), value ? Wide(*value).c_str() : L"");
}

std::optional<fs::path> ConfigFolder() {
  return GameFolderIn(L"APPDATA");
}

std::optional<fs::path> DataFolder() {
  return GameFolderIn(L"APPDATA");
}

std::optional<fs::path> StateFolder() {
  return GameFolderIn(L"LOCALAPPDATA");
}

std::optional<fs::path> ExecutableFolder() {
  std::vector<wchar_t> name(MAX_PATH);
  while (true) {
    const DWORD n = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (n == 0) return std::nullopt;
    // A result equal to the buffer's size means the path was cut, so it is tried again with 520,
    // then 1040 characters.
    if (n < name.size()) return fs::path(std::wstring(name.data(), n)).parent_path();
    name.resize(name.size() * 2);
  }
}

}  // namespace talvek::os
