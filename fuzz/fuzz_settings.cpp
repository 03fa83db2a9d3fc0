// Any text as a settings file: the parser never crashes, and whatever it makes of the text, the
// settings it gives come back the same from the file the game would write for them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/settings/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace talvek::platform;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ParsedSettings parsed = ParseSettings(text, "fuzz");
  const ParsedSettings again = ParseSettings(FormatSettings(parsed.settings), "fuzz");
  if (!(again.settings == parsed.settings) || !again.warnings.empty()) std::abort();
  return 0;
}
