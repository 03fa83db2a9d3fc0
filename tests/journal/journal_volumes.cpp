// Writes a copy of a journal that starts the run at other volumes, with its header's checksum
// made anew, for tests that listen to one part of the mix alone.
// Usage: journal_volumes IN OUT GAME_VERSION MUSIC_VOLUME EFFECTS_VOLUME
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/journal/journal_file.h"

int main(int argc, char** argv) {
  using talvek::platform::journal::JournalReader;
  if (argc != 6) {
    std::fprintf(stderr, "usage: journal_volumes IN OUT GAME_VERSION MUSIC EFFECTS\n");
    return 2;
  }
  try {
    auto header = JournalReader(argv[1], argv[3]).Header();
    const std::size_t headerBytes = header.Encode().size();
    header.sound.musicVolume = std::stoi(argv[4]);
    header.sound.effectsVolume = std::stoi(argv[5]);
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<char> file{std::istreambuf_iterator<char>(in), {}};
    const std::vector<std::uint8_t> changed = header.Encode();
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(changed.data()),
              static_cast<std::streamsize>(changed.size()));
    out.write(file.data() + headerBytes, static_cast<std::streamsize>(file.size() - headerBytes));
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "journal_volumes: %s\n", e.what());
    return 1;
  }
  return 0;
}
