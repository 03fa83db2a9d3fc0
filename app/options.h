#pragma once

#include <optional>
#include <ostream>
#include <string>

namespace talvek::app {

// What the command line asks of a run. Every field starts at the game as designed, so a run
// without options plays exactly as written. An option is a field here plus its declaration in
// options.cpp.
//
// A file named on the command line is relative to the working directory at start-up; main
// parses before it enters the data directory, so keep such a path absolute from here on.
struct Options {
  // --settings: print the settings file's path and the settings in force, and end.
  bool printSettings = false;
  // --scores: print the table of best runs, and end; --verify: replay each one's journal too.
  bool printScores = false;
  bool verifyScores = false;
  bool windowed = false;     // --windowed: the play screens open in a window, not full screen
  bool stats = false;        // --stats: the frame pacing of every screen is printed at exit
  bool verbose = false;      // --verbose: the start-up choices, such as the present path, logged
  std::string record;        // --record FILE: the journal of this run goes to FILE
  std::string replay;        // --replay FILE: play the run recorded in FILE instead
  bool fast = false;         // --fast: the replay as fast as the machine goes
  bool headless = false;     // --headless: the replay with no window and no sound
  bool frameHashes = false;  // --frame-hashes: a line per presented frame on stdout
};

// "1.0.0": the version this build reports, and writes into its journals.
const char* GameVersion();

// The parse's verdict: run the game with these options, or end at once with exitStatus.
struct ParsedOptions {
  Options options;
  std::optional<int> exitStatus;
};

// Reads argv. --help and --version print to `out` and end with status 0; an unknown option or
// any other mistake prints the reason and the usage to `err` and ends with status 2.
ParsedOptions ParseOptions(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace talvek::app
