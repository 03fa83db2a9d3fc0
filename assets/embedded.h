#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace talvek::assets {

// The bytes of a picture file as the build embedded it in the executable, by catalogue name;
// nothing for a name that was not embedded.
std::optional<std::span<const std::byte>> EmbeddedFile(std::string_view name);

}  // namespace talvek::assets
