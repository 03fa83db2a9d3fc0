#include "assets/embedded.h"

#include <cstdint>

#include "platform/os/memory.h"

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
  // The pages are a read-only mapping of the executable: dropping them loses nothing.
  os::DropReadOnlyPages(file.data(), file.size());
}

}  // namespace talvek::assets
