// Any bytes as a journal file: reading it either gives a journal or throws std::runtime_error
// saying what is wrong; it never crashes, hangs or takes memory out of proportion to the file.
// The first byte chooses what the rest is: with 0 the file itself; with 1 a header's length,
// the header and the records uncompressed, which are compressed here, so that the records'
// decoding is reached by mutations the compressed stream would not survive.
#include <sys/mman.h>
#include <unistd.h>
#include <zstd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/journal/journal_file.h"

namespace {

// The journal is read from a file in memory, rewritten for each input.
int MemoryFile() {
  static const int fd = ::memfd_create("journal", MFD_CLOEXEC);
  if (fd < 0) std::abort();
  return fd;
}

std::vector<std::uint8_t> FileOf(const std::uint8_t* data, std::size_t size) {
  if (data[0] == 0 || size < 2) return {data + 1, data + size};
  const std::size_t header = std::min<std::size_t>(data[1], size - 2);
  std::vector<std::uint8_t> file(data + 2, data + 2 + header);
  const std::uint8_t* records = data + 2 + header;
  const std::size_t recordBytes = size - 2 - header;
  file.resize(header + ZSTD_compressBound(recordBytes));
  const std::size_t packed =
      ZSTD_compress(file.data() + header, file.size() - header, records, recordBytes, 1);
  if (ZSTD_isError(packed)) std::abort();
  file.resize(header + packed);
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::vector<std::uint8_t> file = FileOf(data, size);
  const int fd = MemoryFile();
  const auto written = static_cast<ssize_t>(file.size());
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, file.data(), file.size(), 0) != written) std::abort();
  try {
    talvek::platform::journal::ReadJournal("/proc/self/fd/" + std::to_string(fd), TALVEK_VERSION);
  } catch (const std::runtime_error&) {
    // a refusal, as it should be
  }
  return 0;
}
