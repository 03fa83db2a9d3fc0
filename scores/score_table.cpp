/*
 * Turns the text of the score table into ranked entries and back. ParseTable bounds the size and
 * nesting of the text, has toml++ parse it and passes the tree to ReadRuns, which gives each
 * [[run]] to an EntryReader. A mistake inside a run costs that run and adds a warning, while text
 * that cannot be parsed gives a table marked unreadable. Before sets the one ranking order, which
 * KeepBest applies both after reading and when a new run is merged. FormatTable writes the keys
 * that EntryReader knows, so the two must change together.
 */
#include "scores/score_table.h"

#include <toml++/toml.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <sstream>

#include "platform/settings/toml_depth.h"

namespace talvek::scores {

namespace {

using platform::RunEnding;

// Achievement n is bit n - 1 of a 16-bit mask, so this count cannot go above 16 without a wider
// type.
constexpr int kAchievementCount = 15;
constexpr int kLastLevel = 5;
// 8,640,000,000 does not fit in 32 bits, hence the LL on the first factor.
constexpr std::int64_t kLongestPlayMs = 100LL * 24 * 3600 * 1000;  // 100 days
constexpr int kMostRuns = 1'000'000;
constexpr std::size_t kLongestJournalName = 100;

struct NamedEnding {
  RunEnding ending;
  std::string_view name;
};
// Used in both directions, by EndingNamed when reading and EndingName when writing, so a new
// ending needs only its row here and the warning text in Ending.
constexpr std::array<NamedEnding, 3> kEndings{{
    {RunEnding::Defeat, "defeat"},
    {RunEnding::Won, "won"},
    {RunEnding::Left, "left"},
}};

std::optional<RunEnding> EndingNamed(std::string_view name) {
  for (const NamedEnding& e : kEndings)
    if (e.name == name) return e.ending;
  return std::nullopt;
}

// The UTC date-time of the file as the table keeps it: "2026-01-03T18:42:10Z".
std::optional<std::string> UtcDate(const toml::date_time& d) {
  // A time without an offset names no certain moment, and one such as +01:00 is refused rather
  // than converted. Fractions of a second are dropped below.
  if (!d.offset || d.offset->minutes != 0) return std::nullopt;
  char text[32];
  std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02uZ", unsigned{d.date.year},
                unsigned{d.date.month}, unsigned{d.date.day}, unsigned{d.time.hour},
                unsigned{d.time.minute}, unsigned{d.time.second});
  return std::string(text);
}

// Reads one [[run]] of the file; the first mistake leaves the run out.
class EntryReader {
 public:
  EntryReader(const toml::table& table, const std::string& source,
              std::vector<std::string>& warnings)
      : table_(table), source_(source), warnings_(warnings) {}

  // Unknown keys are only warned about and do not cost the run.
  std::optional<Entry> Read() {
    Entry e;
    for (const auto& [key, node] : table_) {
      if (!Known(key.str()))
        Warn(node.source(), "the key \"" + std::string(key.str()) +
                                "\" is not the game's; it is "
                                "ignored");
    }
    // The && chain stops at the first failure, so a run gives at most one warning that it is left
    // out, and the half-filled entry is dropped.
    const bool ok = Integer("score", 0, INT32_MAX, e.score) &&
                    Integer("level", 1, kLastLevel, e.level) && Ending(e.ending) &&
                    Achievements(e.achievements) &&
                    Integer("playing_ms", 0, kLongestPlayMs, e.playMs) && Date(e.date) &&
                    Journal(e.journal) && Integer("journal_run", 1, kMostRuns, e.run);
    if (!ok) return std::nullopt;
    return e;
  }

 private:
  static bool Known(std::string_view key) {
    for (std::string_view k : {"score", "level", "ending", "achievements", "playing_ms", "date",
                               "journal", "journal_run"})
      if (k == key) return true;
    return false;
  }

  void Warn(const toml::source_region& where, const std::string& problem) {
    warnings_.push_back(source_ + ":" + std::to_string(where.begin.line) + ": " + problem);
  }
  // Returns false so that a failed check can warn and fail in one return statement.
  bool Skip(const toml::source_region& where, const std::string& problem) {
    Warn(where, problem + "; this run is left out of the table");
    return false;
  }
  // With no node to point at, the warning gives the line of the run's own table.
  bool Missing(std::string_view key) {
    return Skip(table_.source(), "the run has no " + std::string(key));
  }

  template <typename T>
  bool Integer(std::string_view key, std::int64_t low, std::int64_t high, T& out) {
    const toml::node* node = table_.get(key);
    if (!node) return Missing(key);
    // value_exact converts nothing, so 10.0 and "10" are both refused where 10 is accepted. The
    // range is checked on the 64-bit value before the cast, so low and high must fit in T.
    const std::optional<std::int64_t> v = node->value_exact<std::int64_t>();
    if (!v || *v < low || *v > high)
      return Skip(node->source(), std::string(key) + " must be a whole number from " +
                                      std::to_string(low) + " to " + std::to_string(high));
    out = static_cast<T>(*v);
    return true;
  }

  bool Ending(RunEnding& out) {
    const toml::node* node = table_.get("ending");
    if (!node) return Missing("ending");
    const std::optional<std::string_view> name = node->value_exact<std::string_view>();
    const std::optional<RunEnding> ending = name ? EndingNamed(*name) : std::nullopt;
    if (!ending) return Skip(node->source(), "ending must be \"defeat\", \"won\" or \"left\"");
    out = *ending;
    return true;
  }

  // Adds bits to what out already holds, so it must come in as 0. The list [1, 3] gives bits 0 and
  // 2, which is 5; [1, 1] is refused at the second 1, and an empty list is valid.
  bool Achievements(std::uint16_t& out) {
    const toml::node* node = table_.get("achievements");
    if (!node) return Missing("achievements");
    const toml::array* array = node->as_array();
    const auto wrong = [&] {
      return Skip(node->source(), "achievements must be a list of the numbers 1 to 15, each once");
    };
    if (!array) return wrong();
    for (const toml::node& item : *array) {
      const std::optional<std::int64_t> n = item.value_exact<std::int64_t>();
      if (!n || *n < 1 || *n > kAchievementCount) return wrong();
      const auto bit = static_cast<std::uint16_t>(1u << (*n - 1));
      if (out & bit) return wrong();
      out = static_cast<std::uint16_t>(out | bit);
    }
    return true;
  }

  bool Date(std::string& out) {
    const toml::node* node = table_.get("date");
    if (!node) return Missing("date");
    // Only a bare TOML date-time passes, not a quoted string; FormatTable therefore writes the
    // date without quotes.
    const toml::value<toml::date_time>* value = node->as_date_time();
    const std::optional<std::string> date = value ? UtcDate(value->get()) : std::nullopt;
    if (!date)
      return Skip(node->source(), "date must be a date and time in UTC, as 2026-01-03T18:42:10Z");
    out = *date;
    return true;
  }

  // No journal is no mistake: the run is kept, unproven.
  bool Journal(std::string& out) {
    const toml::node* node = table_.get("journal");
    if (!node) return true;
    const std::optional<std::string_view> name = node->value_exact<std::string_view>();
    // The name is later joined to the runs folder and may be used to delete a file there, so it is
    // checked before it enters an entry.
    if (!name || !IsJournalName(*name))
      return Skip(node->source(), "journal must name a .tvj file of the runs folder");
    out = std::string(*name);
    return true;
  }

  // References only: the table, the source name and the warnings must outlive the reader, which
  // ReadRuns uses within a single expression.
  const toml::table& table_;
  const std::string& source_;
  std::vector<std::string>& warnings_;
};

// The position is either empty or a colon and a line number, so the warning reads "path: problem"
// or "path:line: problem".
ParsedTable Unreadable(const std::string& source, const std::string& where,
                       const std::string& problem) {
  ParsedTable table;
  table.readable = false;
  table.warnings.push_back(source + where + ": " + problem);
  return table;
}

void ReadRuns(const toml::table& root, const std::string& source, ParsedTable& table) {
  for (const auto& [key, node] : root) {
    const std::string where = source + ":" + std::to_string(node.source().begin.line) + ": ";
    if (key.str() != "run") {
      table.warnings.push_back(where + "the key \"" + std::string(key.str()) +
                               "\" is not the game's; it is ignored");
      continue;
    }
    const toml::array* runs = node.as_array();
    // A list that mixes tables with other values is refused whole, which is why as_table below can
    // be dereferenced unchecked.
    if (!runs || !runs->is_array_of_tables()) {
      table.warnings.push_back(where + "run must be a list of tables ([[run]]); it is ignored");
      continue;
    }
    for (const toml::node& run : *runs)
      if (auto entry = EntryReader(*run.as_table(), source, table.warnings).Read())
        table.entries.push_back(std::move(*entry));
  }
}

}  // namespace

// On equal scores the earlier run stays ahead, so a new run must beat an old score to pass it.
// Dates compare as text, which follows time because UtcDate writes fixed-width fields from year
// down to second.
bool Before(const Entry& a, const Entry& b) {
  if (a.score != b.score) return a.score > b.score;
  return a.date < b.date;
}

// Sorts the list in place, cuts it to kKeptRuns and returns the entries that fell out, so that the
// caller can remove their journals. The stable sort leaves runs with equal score and date in the
// order they came.
std::vector<Entry> KeepBest(std::vector<Entry>& entries) {
  std::stable_sort(entries.begin(), entries.end(), Before);
  std::vector<Entry> out;
  if (entries.size() > kKeptRuns) {
    out.assign(std::make_move_iterator(entries.begin() + kKeptRuns),
               std::make_move_iterator(entries.end()));
    entries.resize(kKeptRuns);
  }
  return out;
}

// Expects the list already sorted and trimmed by KeepBest. An entry at index 2 has rank 3; one
// that fell out is not found and keeps the default rank, which Keep tells apart by testing for a
// rank above 0.
platform::RunStanding StandingOf(const std::vector<Entry>& entries, const Entry& entry) {
  platform::RunStanding standing;
  standing.kept = static_cast<int>(entries.size());
  // The run's own score counts as well, so best is right even for a list that is empty or does not
  // hold the run.
  standing.best = entries.empty() ? entry.score : std::max(entries.front().score, entry.score);
  const auto it = std::find(entries.begin(), entries.end(), entry);
  if (it != entries.end()) standing.rank = static_cast<int>(it - entries.begin()) + 1;
  return standing;
}

bool IsJournalName(std::string_view name) {
  constexpr std::string_view kSuffix = ".tvj";
  // The length test must come first, since the subtraction below would wrap around for a name
  // shorter than the suffix. A bare ".tvj" is refused here too.
  if (name.size() <= kSuffix.size() || name.size() > kLongestJournalName) return false;
  if (name.substr(name.size() - kSuffix.size()) != kSuffix || name.front() == '.') return false;
  // Neither slash, backslash nor colon is allowed, so a name is a single path component:
  // "../x.tvj" and "C:x.tvj" both fail. The set also needs no escaping inside the quotes
  // FormatTable writes.
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
  });
}

std::string_view EndingName(RunEnding ending) {
  for (const auto& e : kEndings)
    if (e.ending == ending) return e.name;
  return "?";
}

ParsedTable ParseTable(std::string_view text, const std::string& source) {
  // Size and nesting are checked before the parser sees the text, so it works only on input within
  // both limits.
  if (text.size() > kMaxTableBytes)
    return Unreadable(source, "",
                      "the file is larger than " + std::to_string(kMaxTableBytes / 1024) + " KB");
  if (const auto deep = platform::TooDeep(text))
    return Unreadable(source, ":" + std::to_string(deep->line), "the file holds " + deep->problem);
  ParsedTable table;
  try {
    ReadRuns(toml::parse(text, source), source, table);
  } catch (const toml::parse_error& e) {
    return Unreadable(source, ":" + std::to_string(e.source().begin.line),
                      "not a score table: " + std::string(e.description()));
  }
  // The file may have been edited by hand, so its order is not relied on: the entries are sorted
  // and trimmed again.
  KeepBest(table.entries);
  return table;
}

std::string FormatTable(const std::vector<Entry>& entries) {
  std::ostringstream out;
  out << "# Talvek's best runs, best first, kept by the game: it merges its new runs in as they\n"
         "# end. Each run's journal, in the runs folder beside this file, replays its game up\n"
         "# to the run's end: `talvek --scores --verify` checks every score by replaying it.\n";
  for (const Entry& e : entries) {
    out << "\n[[run]]\nscore = " << e.score << "\nlevel = " << e.level << "\nending = \""
        << EndingName(e.ending) << "\"\nachievements = [";
    const char* comma = "";
    // Turns the mask back into numbers: 5 has bits 0 and 2 set and comes out as "1, 3".
    for (int n = 1; n <= kAchievementCount; ++n)
      if (e.achievements & (1u << (n - 1))) {
        out << comma << n;
        comma = ", ";
      }
    out << "]\nplaying_ms = " << e.playMs << "\ndate = " << e.date << "\n";
    // The key is left out rather than written empty, because the reader takes a missing journal
    // but refuses an empty name.
    if (!e.journal.empty()) out << "journal = \"" << e.journal << "\"\n";
    out << "journal_run = " << e.run << "\n";
  }
  return out.str();
}

}  // namespace talvek::scores
