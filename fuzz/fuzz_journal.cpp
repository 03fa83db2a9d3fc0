// Any bytes as a journal file: reading it either gives a journal or throws std::runtime_error
// saying what is wrong; it never crashes, hangs or takes memory out of proportion to the file.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/journal/journal_file.h"

namespace {

// The journal is read from a file in memory, rewritten for each input.
int MemoryFile() {
  static const int fd = ::memfd_create("journal", MFD_CLOEXEC);
  if (fd < 0) std::abort();
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int fd = MemoryFile();
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
    std::abort();
  try {
    talvek::platform::journal::ReadJournal("/proc/self/fd/" + std::to_string(fd), TALVEK_VERSION);
  } catch (const std::runtime_error&) {
    // a refusal, as it should be
  }
  return 0;
}
