// Any text as a score table: the parser never crashes, never keeps more than the best ten or a
// journal name that leaves the runs folder, and the table it gives comes back the same from the
// file the game would write for it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "scores/score_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace talvek::scores;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ParsedTable parsed = ParseTable(text, "fuzz");
  if (parsed.entries.size() > kKeptRuns) std::abort();
  for (const Entry& e : parsed.entries)
    if (!e.journal.empty() && !IsJournalName(e.journal)) std::abort();
  const ParsedTable again = ParseTable(FormatTable(parsed.entries), "fuzz");
  if (again.entries != parsed.entries || !again.warnings.empty()) std::abort();
  return 0;
}
