#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace talvek::assets {

// The bytes of a picture file as the build embedded it in the executable, by catalogue name;
// nothing for a name that was not embedded.
std::optional<std::span<const std::byte>> EmbeddedFile(std::string_view name);

// Lets the system drop the memory pages that lie wholly inside an embedded file from this
// process once the file has been decoded: the bytes stay readable and come back from the
// executable if they are read again.
void ReleaseEmbeddedFile(std::span<const std::byte> file);

}  // namespace talvek::assets
