// What only the Win32 half has: a console's Ctrl+C, which ends the game as SIGTERM does on
// POSIX: kept for the message loop while it listens, and otherwise the end of the process.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <thread>

#include "platform/os/process.h"

namespace talvek::os {
namespace {

// A console of the process's own, shared with nobody, for the Ctrl+C to go to.
void OwnConsole() {
  FreeConsole();
  ASSERT_TRUE(AllocConsole()) << GetLastError();
}

bool EndRequestedWithin(std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!EndRequested() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return EndRequested();
}

// The handler runs on a thread of the system's: the request is kept, the process goes on
// until the run has saved what it keeps, and then ends with a console Ctrl+C's status.
TEST(ConsoleEnd, ACtrlCWhileTheLoopListensIsKeptUntilTheRunEnds) {
  EXPECT_EXIT(
      {
        OwnConsole();
        CatchEndRequests();
        ListenForEnd(true);
        GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
        if (!EndRequestedWithin(std::chrono::seconds(30))) std::exit(3);
        EndAsRequested();
        std::exit(4);
      },
      ::testing::ExitedWithCode(static_cast<int>(STATUS_CONTROL_C_EXIT)), "");
}

TEST(ConsoleEnd, ACtrlCAnywhereElseEndsTheProcessAtOnce) {
  EXPECT_EXIT(
      {
        OwnConsole();
        CatchEndRequests();
        ListenForEnd(false);
        GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
        std::this_thread::sleep_for(std::chrono::seconds(30));
        std::exit(EndRequested() ? 5 : 6);
      },
      ::testing::ExitedWithCode(static_cast<int>(STATUS_CONTROL_C_EXIT)), "");
}

TEST(ConsoleEnd, NoRequestNoEnd) {
  EndAsRequested();
  EXPECT_FALSE(EndRequested());
}

}  // namespace
}  // namespace talvek::os
