/*
 * Prints the kept table of best runs and, on request, checks each entry by replaying its journal.
 * PrintScores loads the score file and writes a line for each entry; Verify then finds and reads
 * the journal, and Replay drives a whole Application on a headless host and compares the run with
 * the entry's number. The result comes back as a Verdict, whose kind picks the printed word and
 * decides the exit status. A journal that cannot be read or replayed becomes a verdict too, so the
 * table goes on with the next entry.
 */
#include "app/score_report.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/options.h"
#include "app/volume.h"
#include "assets/pictures.h"
#include "headless/headless_host.h"
#include "platform/journal/journal_file.h"
#include "platform/journal/replay.h"
#include "platform/os/files.h"
#include "platform/os/folders.h"
#include "platform/os/paths.h"
#include "render/text.h"
#include "scores/score_file.h"
#include "scores/standing.h"

namespace talvek::app {

namespace {

namespace journal = platform::journal;
using scores::Entry;

// Bounds the bits that are listed: a bit above the fifteenth in the 16-bit mask is ignored.
constexpr int kAchievementCount = 15;

// "1 2 6 13", or "none".
std::string AchievementList(std::uint16_t earned) {
  // The mask 19 (binary 10011) gives "1 2 5": a space goes before each number except the first.
  std::string list;
  for (int n = 1; n <= kAchievementCount; ++n)
    if (earned & (1u << (n - 1))) list += (list.empty() ? "" : " ") + std::to_string(n);
  return list.empty() ? "none" : list;
}

// "12:31" of minutes and seconds, "1:02:31" past an hour.
std::string Duration(std::int64_t ms) {
  // Part seconds are dropped: 751,999 ms is 751 s and prints as 12:31, while 3,751,000 ms is 3,751
  // s and prints as 1:02:31.
  const std::int64_t s = ms / 1000;
  char text[32];
  if (s >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                  static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(s / 60),
                  static_cast<long long>(s % 60));
  }
  return text;
}

// " 3.  12,840  level 5  won     2027-01-03 18:29 UTC  12:31 in battle  achievements 1 2 5
// runs/....tvj"
std::string EntryLine(int place, const Entry& e, const scores::ScoreFile& file) {
  const std::optional<std::filesystem::path> journal = file.JournalOf(e);
  // Cuts the day from characters 0 to 9 and the hour and minute from 11 to 15. substr throws when
  // its start lies past the end, so the date needs at least 11 characters.
  const std::string date = e.date.substr(0, 10) + " " + e.date.substr(11, 5) + " UTC";
  char head[160];
  // Only the short columns go through the fixed buffer, where snprintf would cut them at 159
  // characters. The achievements and the journal path vary more in length and are appended as
  // strings.
  std::snprintf(head, sizeof head, "%2d. %8s  level %d  %-6s  %s  %s in battle  ", place,
                scores::GroupedNumber(e.score).c_str(), static_cast<int>(e.level),
                std::string(scores::EndingName(e.ending)).c_str(), date.c_str(),
                Duration(e.playMs).c_str());
  return head + ("achievements " + AchievementList(e.achievements)) + "  " +
         (journal ? journal::Printable(os::Utf8(*journal)) : std::string("(no journal)"));
}

// What a replay of an entry's journal says of the entry.
struct Verdict {
  // Proven is a full match. Differs means the replay reached another result, never ended that run,
  // or broke off with a ReplayError. Unproven means the check could not be carried out.
  enum class Kind { Proven, Differs, Unproven };
  Kind kind;
  std::string why;
};

// The face and the pictures that every replay draws with, made once.
struct Drawing {
  render::Typeface typeface{render::GameFace(os::ExecutableFolder())};
  assets::PictureStore pictures;
};

std::string Summary(const platform::RunSummary& run) {
  return "score " + scores::GroupedNumber(run.score) + ", level " + std::to_string(run.level) +
         ", achievements " + AchievementList(run.achievements) + ", " +
         std::string(scores::EndingName(run.ending));
}

// Replays the game of the journal headless and fast, and sums up the entry's run as the replay
// ends it: the run of that number, left when it was still going on at the journal's end.
Verdict Replay(const Entry& e, const journal::Journal& recorded, Drawing& drawing) {
  // Each object is built on the one before it, so the reverse order of destruction takes the
  // application down before the hosts under it.
  headless::HeadlessHost headless;
  journal::ReplayHost replay(headless, recorded, {.fast = true, .handOver = false, .quiet = true});
  Application application(replay, drawing.typeface, drawing.pictures);
  // The replay starts from the volumes and music switch in the journal's header, not from the
  // player's present settings.
  ApplySoundSettings(application, recorded.header.sound);
  try {
    replay.Run({&application.Form1, &application.Form2, &application.Form3, &application.Form4,
                &application.Form5, &application.Form6},
               drawing.typeface);
  } catch (const journal::ReplayError& error) {
    return {Verdict::Kind::Differs, error.what()};
  }
  // A run still being played has no summary yet. Leave adds one to Ended, where the loop below
  // looks for it; a run already settled is left as it is.
  application.runs.Leave(application.state);
  for (const platform::RunSummary& run : application.runs.Ended()) {
    // One game can hold several runs, since a retry starts another, so the number picks out the
    // entry's own.
    if (run.number != e.run) continue;
    const bool same = run.score == e.score && run.level == e.level &&
                      run.achievements == e.achievements && run.ending == e.ending;
    if (same) return {Verdict::Kind::Proven, "the replay reaches " + Summary(run)};
    return {Verdict::Kind::Differs, "the replay reaches " + Summary(run)};
  }
  return {Verdict::Kind::Differs, "the replay ends no run number " + std::to_string(e.run)};
}

Verdict Verify(const Entry& e, const scores::ScoreFile& file, Drawing& drawing) {
  const std::optional<std::filesystem::path> path = file.JournalOf(e);
  if (!path) return {Verdict::Kind::Unproven, "no journal was kept for it"};
  if (!os::KindAt(*path)) return {Verdict::Kind::Unproven, "its journal is missing"};
  journal::Journal recorded;
  try {
    recorded = journal::ReadJournal(os::Utf8(*path), GameVersion());
  } catch (const std::exception& error) {
    return {Verdict::Kind::Unproven, error.what()};
  }
  // Replay has already turned a ReplayError into Differs. Other exceptions that arrive here do not
  // show that the results disagree, so they count as unproven.
  try {
    return Replay(e, recorded, drawing);
  } catch (const std::exception& error) {
    return {Verdict::Kind::Unproven, error.what()};
  }
}

void PrintVerdict(const Verdict& v, std::FILE* out) {
  const char* word = v.kind == Verdict::Kind::Proven    ? "proven"
                     : v.kind == Verdict::Kind::Differs ? "DOES NOT MATCH"
                                                        : "unproven";
  std::fprintf(out, "    %s: %s\n", word, journal::Printable(v.why).c_str());
}

}  // namespace

int PrintScores(bool verify, std::FILE* out, std::FILE* err) {
  const std::optional<std::filesystem::path> folder = os::DataFolder();
  if (!folder) {
    std::fprintf(out, "No runs yet, and no home folder to keep them in.\n");
    return 0;
  }
  const scores::ScoreFile file(*folder);
  const scores::ScoreFile::Loaded loaded = file.Load();
  for (const std::string& warning : loaded.warnings)
    std::fprintf(err, "talvek: %s\n", journal::Printable(warning).c_str());
  const std::string where = journal::Printable(os::Utf8(file.Path()));
  // An empty table also returns 0 with verify set, as there is no entry that could fail.
  if (loaded.entries.empty()) {
    std::fprintf(out, "No runs yet: the best %zu will be kept in %s\n", scores::kKeptRuns,
                 where.c_str());
    return 0;
  }
  std::fprintf(out, "# The best runs, kept in %s\n", where.c_str());
  // Filled only for verify: a plain listing draws nothing and need not load the typeface.
  std::optional<Drawing> drawing;
  if (verify) drawing.emplace();
  int unproven = 0;
  for (std::size_t i = 0; i < loaded.entries.size(); ++i) {
    const Entry& e = loaded.entries[i];
    // The place is the entry's position in the loaded list plus 1; nothing is sorted here.
    std::fprintf(out, "%s\n", EntryLine(static_cast<int>(i) + 1, e, file).c_str());
    if (!verify) continue;
    const Verdict v = Verify(e, file, *drawing);
    PrintVerdict(v, out);
    // Differs counts here as well as Unproven, so a single one of either makes the exit status 1.
    if (v.kind != Verdict::Kind::Proven) ++unproven;
    // A replay can take a while, so each verdict is flushed at once instead of waiting in the
    // buffer for the next entries.
    std::fflush(out);
  }
  return unproven > 0 ? 1 : 0;
}

}  // namespace talvek::app
