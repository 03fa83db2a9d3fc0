// soundgen OUTPUT_DIRECTORY: writes the game's eleven sound files into the directory.

#include <exception>
#include <filesystem>
#include <future>
#include <iostream>
#include <vector>

#include "tools/soundgen/sound_catalogue.h"
#include "tools/soundgen/sound_file_writer.h"

int main(int argc, char** argv) {
  using namespace talvek::soundgen;
  if (argc != 2) {
    std::cerr << "usage: soundgen OUTPUT_DIRECTORY\n";
    return 2;
  }
  const std::filesystem::path directory = argv[1];
  try {
    std::filesystem::create_directories(directory);
    // The files are independent, so they render side by side; each has its own seeds, so the
    // result does not depend on the order in which they finish.
    std::vector<std::future<void>> jobs;
    for (const SoundFile& file : SoundCatalogue()) {
      jobs.push_back(std::async(std::launch::async, [&directory, &file] {
        WriteSoundFile(directory / file.name, file.kind, RenderFinished(file));
      }));
    }
    for (auto& job : jobs) job.get();
  } catch (const std::exception& error) {
    std::cerr << "soundgen: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
