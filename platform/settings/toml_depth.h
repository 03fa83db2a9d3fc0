#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace talvek::platform {

// The deepest TOML text the settings parser is handed. toml++ recurses once for each dotted
// part of a key and each array or inline table a value opens, so a few bytes a level would
// exhaust the stack; no setting needs more than two parts or one level.
inline constexpr int kMaxKeyParts = 8;
inline constexpr int kMaxValueDepth = 8;

struct DepthProblem {
  std::size_t line;  // from 1
  std::string problem;
};

// Scans TOML text, skipping strings and comments as TOML reads them, for a key (a header's
// or a key = value's) of more than kMaxKeyParts parts, or arrays and inline tables nested
// more than kMaxValueDepth deep. Text that is not TOML may be scanned in any way, as the
// parser fails on it before it nests further than its valid start allows.
std::optional<DepthProblem> TooDeep(std::string_view text);

}  // namespace talvek::platform
