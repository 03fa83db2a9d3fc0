/*
 * Checks how ParseOptions turns a command line into options for a run or into an exit status with
 * text on a stream. Each test hands its arguments to Parse, which adds the program name, gives the
 * parser two string streams and returns the result and both texts together. A table covers the
 * answers and refusals, a second one the flags that set plain fields, and the last test the path
 * of a journal.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/paths.h"

namespace talvek::app {
namespace {

struct Answer {
  ParsedOptions parsed;
  std::string out;
  std::string err;
};

Answer Parse(std::vector<const char*> args) {
  // The parser takes argv as main gets it, so the program name goes first: {"--help"} becomes
  // {"talvek", "--help"} with a count of 2.
  args.insert(args.begin(), "talvek");
  std::ostringstream out, err;
  Answer run{ParseOptions(static_cast<int>(args.size()), args.data(), out, err), {}, {}};
  run.out = out.str();
  run.err = err.str();
  return run;
}

TEST(OptionsTest, AnswersEachCommandLine) {
  struct Case {
    std::vector<const char*> args;
    std::optional<int> exitStatus;  // empty: the game runs
    // Every listed piece must occur somewhere in its stream, in any order; an empty list demands
    // that the stream stays empty.
    std::vector<std::string> inOut, inErr;
  };
  const std::string version = "talvek " TALVEK_VERSION "\n";
  const std::vector<Case> cases = {
      {{}, std::nullopt, {}, {}},
      {{"--help"}, 0, {"Usage: talvek", "--help", "--version", "--settings"}, {}},
      {{"--settings"}, std::nullopt, {}, {}},
      {{"--settings", "x"}, 2, {}, {"x"}},
      {{"-h"}, 0, {"Usage: talvek"}, {}},
      {{"--version"}, 0, {version}, {}},
      {{"--bogus"}, 2, {}, {"--bogus"}},
      {{"-x"}, 2, {}, {"-x"}},
      {{"level5"}, 2, {}, {"level5"}},
      {{"--record", "run.tvj"}, std::nullopt, {}, {}},
      {{"--replay", "run.tvj", "--headless", "--fast", "--frame-hashes"}, std::nullopt, {}, {}},
      {{"--record", "a.tvj", "--replay", "b.tvj"}, 2, {}, {"excludes"}},
      {{"--fast"}, 2, {}, {"--fast", "requires", "--replay"}},
      {{"--headless"}, 2, {}, {"--headless", "requires", "--replay"}},
      {{"--record"}, 2, {}, {"--record"}},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const char* arg : c.args) line += std::string(" ") + arg;
    SCOPED_TRACE("talvek" + line);
    const Answer run = Parse(c.args);
    EXPECT_EQ(run.parsed.exitStatus, c.exitStatus);
    // Each stream carries only its own kind of answer.
    EXPECT_EQ(run.out.empty(), c.inOut.empty()) << run.out;
    EXPECT_EQ(run.err.empty(), c.inErr.empty()) << run.err;
    for (const std::string& text : c.inOut)
      EXPECT_NE(run.out.find(text), std::string::npos) << run.out;
    for (const std::string& text : c.inErr)
      EXPECT_NE(run.err.find(text), std::string::npos) << run.err;
    // A command line the game cannot take: one line of the game's style that says why, and
    // where the help is, not the whole help.
    if (c.exitStatus == 2) {
      const std::string tryHelp = "\nTry 'talvek --help' for more information.\n";
      EXPECT_EQ(run.err.rfind("talvek: ", 0), 0u) << run.err;
      // The tail holds two line ends, the one that closes the reason and its own, so a count of 2
      // keeps the reason to one line.
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
      // "talvek: " takes 8 characters, so index 8 is the first of the reason. This guard must come
      // before the substr, whose unsigned subtraction would wrap on a shorter text; when it fails,
      // the later cases do not run either.
      ASSERT_GT(run.err.size(), tryHelp.size() + 9) << run.err;
      EXPECT_EQ(run.err.substr(run.err.size() - tryHelp.size()), tryHelp) << run.err;
      const char first = run.err[8];
      EXPECT_FALSE(first >= 'A' && first <= 'Z') << run.err;
    }
    if (!c.exitStatus) {
      // The string_view makes the search compare text; two plain char pointers would compare by
      // address.
      const bool asked =
          std::find(c.args.begin(), c.args.end(), std::string_view("--settings")) != c.args.end();
      EXPECT_EQ(run.parsed.options.printSettings, asked) << "only --settings sets it";
    }
  }
}

TEST(OptionsTest, WindowedAndStatsSetTheirFields) {
  struct Case {
    std::vector<const char*> args;
    bool windowed, stats, verbose;
  };
  // The empty command line pins the defaults, and each flag given alone must leave the other two
  // fields false.
  for (const Case& c :
       {Case{{}, false, false, false}, Case{{"--windowed"}, true, false, false},
        Case{{"--stats"}, false, true, false}, Case{{"--stats", "--windowed"}, true, true, false},
        Case{{"--verbose"}, false, false, true}}) {
    const Answer run = Parse(c.args);
    EXPECT_FALSE(run.parsed.exitStatus);
    EXPECT_EQ(run.parsed.options.windowed, c.windowed);
    EXPECT_EQ(run.parsed.options.stats, c.stats);
    EXPECT_EQ(run.parsed.options.verbose, c.verbose);
  }
  EXPECT_NE(Parse({"--help"}).out.find("--windowed"), std::string::npos);
}

// The journal's files are taken where the player names them, whatever the game's working
// directory becomes later.
TEST(OptionsTest, JournalFilesAreMadeAbsolute) {
  const Answer run = Parse({"--replay", "runs/a.tvj"});
  EXPECT_EQ(os::PathFromUtf8(run.parsed.options.replay),
            std::filesystem::current_path() / "runs" / "a.tvj");
  // A journal that was not named stays an empty string and does not turn into the working
  // directory.
  EXPECT_TRUE(run.parsed.options.record.empty());
}

}  // namespace
}  // namespace talvek::app
