#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/journal/records.h"
#include "platform/settings/sound_settings.h"

namespace talvek::platform::journal {

// A journal file: a short plain header, then the record stream in zstd frames, each with its
// checksum, so that damage anywhere is found before a replay starts.
//   "TALVEKJR", format version (2 bytes, little-endian),
//   game version and build id (each a length byte and its bytes), the music and effects
//   volumes (a byte each), the battle music switch (a byte: 0 off, 1 on, 2 unset), then the
//   frames.
inline constexpr char kMagic[8] = {'T', 'A', 'L', 'V', 'E', 'K', 'J', 'R'};
inline constexpr std::uint16_t kFormatVersion = 1;

// Which game wrote a journal, and the settings it started with that the game itself reads
// (the volumes show on screen when stepped, and the battle music switch starts from the
// settings). A replay needs the same game version; another build of that version plays the
// same game, so a different build id is only worth a note.
struct JournalHeader {
  std::string gameVersion;
  std::string buildId;
  SoundSettings sound;

  std::vector<std::uint8_t> Encode() const;
};

// The build id that the linker gave this executable (its GNU build-id note, in hex), or
// "unknown".
std::string ThisBuildId();

struct Journal {
  JournalHeader header;
  std::vector<Record> records;
  // Whether the run ended normally: a journal saved after a crash has no end record.
  bool Complete() const { return !records.empty() && records.back().type == Record::Type::End; }
};

// Reads and checks a whole journal. Throws std::runtime_error with a message that names the
// file and what is wrong: not a journal, another format or game version, damaged or cut short
// at a given byte.
Journal ReadJournal(const std::string& path, const std::string& gameVersion);

}  // namespace talvek::platform::journal
