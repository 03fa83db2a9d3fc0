/*
 * Works out the game's folders from environment variables, and the executable's folder from /proc.
 * The three player folders differ only in the variable and the fallback they give XdgFolder(),
 * which builds a path without looking at the disk.
 */
#include "platform/os/folders.h"

#include <cstdlib>
#include <system_error>

#include "platform/os/posix/xdg.h"

namespace talvek::os {

namespace fs = std::filesystem;

void SetEnvironment(const char* name, const std::optional<std::string>& value) {
  if (value) {
    ::setenv(name, value->c_str(), 1);
  } else {
    ::unsetenv(name);
  }
}

std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  // An empty variable counts as unset, so an empty XDG_CONFIG_HOME falls back to HOME.
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

std::optional<fs::path> XdgFolder(const std::optional<std::string>& xdg,
                                  const std::optional<std::string>& home,
                                  const fs::path& underHome) {
  // A relative path in an XDG variable is ignored, as the XDG rules ask.
  const auto absolute = [](const std::optional<std::string>& path) {
    return path && path->starts_with('/');
  };
  // With XDG_CONFIG_HOME=/cfg the result is /cfg/talvek; with the relative value cfg and
  // HOME=/home/player it is /home/player/.config/talvek.
  if (absolute(xdg)) return fs::path(*xdg) / "talvek";
  if (absolute(home)) return fs::path(*home) / underHome / "talvek";
  return std::nullopt;
}

std::optional<fs::path> ConfigFolder() {
  return XdgFolder(Environment("XDG_CONFIG_HOME"), Environment("HOME"), ".config");
}

std::optional<fs::path> DataFolder() {
  return XdgFolder(Environment("XDG_DATA_HOME"), Environment("HOME"), ".local/share");
}

std::optional<fs::path> StateFolder() {
  return XdgFolder(Environment("XDG_STATE_HOME"), Environment("HOME"), ".local/state");
}

std::optional<fs::path> ExecutableFolder() {
  std::error_code error;
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  // The error_code overload makes an unreadable link, such as when /proc is not mounted, give none
  // instead of an exception.
  if (error) return std::nullopt;
  return executable.parent_path();
}

}  // namespace talvek::os
