#include "assets/embedded.h"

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

}  // namespace talvek::assets
