#pragma once

// A private X display for the benchmarks that present into a real window: an Xvfb server of
// the given size, started on construction, made the process's DISPLAY, and ended on
// destruction. Where Xvfb cannot be started, Ok() is false and Error() says why.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern char** environ;

namespace talvek::bench {

class PrivateDisplay {
 public:
  PrivateDisplay(int width, int height) {
    int fds[2];
    if (pipe(fds) != 0) {
      error_ = "cannot make a pipe for Xvfb";
      return;
    }
    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // -noreset: the server would otherwise start over whenever its last client leaves.
    const char* argv[] = {"Xvfb", "-displayfd",   fd.c_str(),  "-noreset", "-screen",
                          "0",    screen.c_str(), "-nolisten", "tcp",      nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned =
        posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
      pid_ = -1;
      close(fds[0]);
      error_ = "Xvfb is not installed (the xvfb package)";
      return;
    }
    // Xvfb writes its display number once it accepts clients.
    std::string number;
    pollfd ready{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&ready, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
      error_ = "Xvfb did not start";
      return;
    }
    if (const char* previous = std::getenv("DISPLAY")) previous_ = previous;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    ok_ = true;
  }

  ~PrivateDisplay() {
    if (ok_) {
      if (previous_.empty()) {
        unsetenv("DISPLAY");
      } else {
        setenv("DISPLAY", previous_.c_str(), 1);
      }
    }
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;

  bool Ok() const { return ok_; }
  const std::string& Error() const { return error_; }

 private:
  pid_t pid_ = -1;
  bool ok_ = false;
  std::string previous_;
  std::string error_;
};

}  // namespace talvek::bench
