#include "app/options.h"

#include <CLI/CLI.hpp>
#include <filesystem>

namespace talvek::app {

namespace {

constexpr int kUsageError = 2;

// Binds every option to its field of Options.
void Declare(CLI::App& cli, Options& options) {
  cli.set_version_flag("--version", "talvek " TALVEK_VERSION, "Print the version and exit");
  cli.add_flag("--settings", options.printSettings,
               "Print where the settings file is and the settings in force, and exit");
  auto* record = cli.add_option("--record", options.record,
                                "Write a journal of the run to FILE, to replay it or send it "
                                "with a bug report")
                     ->type_name("FILE");
  auto* replay = cli.add_option("--replay", options.replay,
                                "Play back the run recorded in FILE, frame for frame")
                     ->type_name("FILE");
  record->excludes(replay);
  cli.add_flag("--fast", options.fast, "With --replay: as fast as the machine goes")->needs(replay);
  cli.add_flag("--headless", options.headless, "With --replay: no window and no sound")
      ->needs(replay);
  cli.add_flag("--frame-hashes", options.frameHashes,
               "Print the number, screen and 64-bit xxHash of every frame shown");
  cli.add_flag("--windowed", options.windowed,
               "Play in a resizable window instead of full screen (F11 or Alt+Return switch)");
  cli.add_flag("--stats", options.stats,
               "At exit, print per screen the frames, the handler's time and how far ticks and "
               "presents strayed from the period");
  cli.add_flag("--verbose", options.verbose,
               "Say on standard error how frames reach the screen, and why");
}

// Files named on the command line are meant from where the player stands: main enters the
// data folder before it opens them.
void MakeAbsolute(std::string& path) {
  if (!path.empty()) path = std::filesystem::absolute(path).string();
}

}  // namespace

ParsedOptions ParseOptions(int argc, const char* const* argv, std::ostream& out,
                           std::ostream& err) {
  ParsedOptions parsed;
  CLI::App cli(
      "Talvek: a small arcade space shooter. Fly the talvek against five capital "
      "ships, one per level.",
      "talvek");
  cli.set_help_flag("-h,--help", "Print this help and exit");
  Declare(cli, parsed.options);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    parsed.exitStatus = cli.exit(e, out, err);
  } catch (const CLI::CallForVersion& e) {
    parsed.exitStatus = cli.exit(e, out, err);
  } catch (const CLI::ParseError& e) {
    err << "talvek: " << e.what() << "\n\n" << cli.help();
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
