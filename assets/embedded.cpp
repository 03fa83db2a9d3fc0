#include "assets/embedded.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

// The table that the generated assembly file lays out beside the file contents.
extern "C" {
struct TalvekEmbeddedFile {
  const char* name;
  const unsigned char* begin;
  const unsigned char* end;
};
extern const TalvekEmbeddedFile talvek_embedded_files[];
extern const std::uint64_t talvek_embedded_file_count;
}

namespace talvek::assets {

std::optional<std::span<const std::byte>> EmbeddedFile(std::string_view name) {
  for (std::uint64_t i = 0; i < talvek_embedded_file_count; ++i) {
    const TalvekEmbeddedFile& file = talvek_embedded_files[i];
    if (name == file.name) {
      return std::span<const std::byte>(reinterpret_cast<const std::byte*>(file.begin),
                                        static_cast<std::size_t>(file.end - file.begin));
    }
  }
  return std::nullopt;
}

void ReleaseEmbeddedFile(std::span<const std::byte> file) {
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<std::uintptr_t>(file.data());
  const std::uintptr_t first = (begin + page - 1) / page * page;
  const std::uintptr_t last = (begin + file.size()) / page * page;
  // The pages are a read-only mapping of the executable: dropping them loses nothing. Failing
  // to only keeps them, so the result does not matter.
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

}  // namespace talvek::assets
