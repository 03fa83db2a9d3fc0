#include "app/options.h"

#include <CLI/CLI.hpp>

namespace talvek::app {

namespace {

constexpr int kUsageError = 2;

// Binds every option to its field of Options.
void Declare(CLI::App& cli, Options& options) {
  cli.set_version_flag("--version", "talvek " TALVEK_VERSION, "Print the version and exit");
  cli.add_flag("--settings", options.printSettings,
               "Print where the settings file is and the settings in force, and exit");
  cli.add_flag("--windowed", options.windowed,
               "Play in a resizable window instead of full screen (F11 or Alt+Return switch)");
  cli.add_flag("--stats", options.stats,
               "At exit, print per screen the frames, the handler's time and how far ticks and "
               "presents strayed from the period");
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
  return parsed;
}

}  // namespace talvek::app
