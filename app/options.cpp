#include "app/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/os/paths.h"

namespace talvek::app {

namespace {

constexpr int kUsageError = 2;

// The help fits a terminal of 80 columns: the names in a column of 20, the descriptions
// within 60 (broken by hand where longer). Which options go together is said in the
// descriptions, so CLI11's "Needs:" and "Excludes:" notes are left out.
constexpr std::size_t kNameColumn = 20;

class Help final : public CLI::Formatter {
 public:
  std::string make_option_opts(const CLI::Option* option) const override {
    return option->get_type_size() != 0 ? " " + option->get_type_name() : "";
  }
};

// Binds every option to its field of Options.
void Declare(CLI::App& cli, Options& options) {
  cli.set_version_flag("--version", "talvek " TALVEK_VERSION, "Print the version and exit");
  cli.add_flag("--settings", options.printSettings,
               "Print where the settings file is and the settings in\nforce, and exit");
  auto* scores = cli.add_flag("--scores", options.printScores,
                              "Print the table of your best runs, each with the journal\n"
                              "that replays it, and exit");
  cli.add_flag("--verify", options.verifyScores,
               "With --scores: replay each run's journal and say whether\n"
               "it reaches the same score, level and achievements")
      ->needs(scores);
  auto* record = cli.add_option("--record", options.record,
                                "Write a journal of the run to FILE, to replay it or to\n"
                                "send it with a bug report (not with --replay)")
                     ->type_name("FILE");
  auto* replay = cli.add_option("--replay", options.replay,
                                "Play back the run recorded in FILE, frame for frame")
                     ->type_name("FILE");
  record->excludes(replay);
  cli.add_flag("--fast", options.fast, "With --replay: as fast as the machine goes")->needs(replay);
  cli.add_flag("--headless", options.headless, "With --replay: no window and no sound")
      ->needs(replay);
  cli.add_flag("--frame-hashes", options.frameHashes,
               "Print the number, the screen and the 64-bit xxHash of\nevery frame shown");
  cli.add_flag("--windowed", options.windowed,
               "Play in a resizable window instead of full screen\n(F11 or Alt+Return switch)");
  cli.add_flag("--stats", options.stats,
               "At exit, print per screen the frames, the handler's time\n"
               "and how far ticks and presents strayed from the period");
  cli.add_flag("--verbose", options.verbose,
               "Say on standard error how frames reach the screen, and why");
}

// CLI11's message on one line, starting in lower case as the game's own messages do after
// "talvek: " (an option's name, or a word in capitals, is left as it is).
std::string AsGameMessage(std::string message) {
  std::replace(message.begin(), message.end(), '\n', ' ');
  const auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
  if (message.size() > 1 && upper(message[0]) && !upper(message[1]))
    message[0] = static_cast<char>(message[0] - 'A' + 'a');
  return message;
}

// Files named on the command line are meant from where the player stands: main enters the
// data folder before it opens them.
void MakeAbsolute(std::string& path) {
  if (!path.empty()) path = os::Utf8(std::filesystem::absolute(os::PathFromUtf8(path)));
}

}  // namespace

ParsedOptions ParseOptions(int argc, const char* const* argv, std::ostream& out,
                           std::ostream& err) {
  ParsedOptions parsed;
  CLI::App cli(
      "Talvek: a small arcade space shooter. Fly the talvek against five capital\n"
      "ships, one per level.",
      "talvek");
  auto help = std::make_shared<Help>();
  help->column_width(kNameColumn);
  cli.formatter(help);
  cli.set_help_flag("-h,--help", "Print this help and exit");
  Declare(cli, parsed.options);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    parsed.exitStatus = cli.exit(e, out, err);
  } catch (const CLI::CallForVersion& e) {
    parsed.exitStatus = cli.exit(e, out, err);
  } catch (const CLI::ParseError& e) {
    err << "talvek: " << AsGameMessage(e.what()) << "\nTry 'talvek --help' for more information.\n";
    parsed.exitStatus = kUsageError;
  }
  MakeAbsolute(parsed.options.record);
  MakeAbsolute(parsed.options.replay);
  return parsed;
}

const char* GameVersion() {
  return TALVEK_VERSION;
}

}  // namespace talvek::app
