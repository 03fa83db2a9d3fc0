#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/journal/records.h"
#include "platform/os/files.h"
#include "platform/settings/sound_settings.h"

namespace talvek::platform::journal {

// A journal file: a short plain header, then the record stream in zstd frames, each with its
// checksum, so that damage anywhere is found before a replay starts.
//   "TALVEKJR", format version (2 bytes, little-endian),
//   game version and build id (each a length byte and its bytes), the music and effects
//   volumes (a byte each), the battle music switch (a byte: 0 off, 1 on, 2 unset), the XXH32
//   of the header's bytes so far (4 bytes, little-endian), then the frames.
inline constexpr char kMagic[8] = {'T', 'A', 'L', 'V', 'E', 'K', 'J', 'R'};
inline constexpr std::uint16_t kFormatVersion = 2;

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

// This build's id, in 40 hex digits: a hash of the sources it was built from and of the
// compiler and flags it was built with, made at build time.
std::string ThisBuildId();

// A journal read from its file a piece at a time: the header at once, then each record as it
// is decompressed and decoded, so that reading costs a few buffers whatever the file holds.
// The records stop at 256 MiB of record stream (hours of play are a few megabytes).
class JournalReader {
 public:
  // Reads and checks the header. Throws std::runtime_error with a message that names the file
  // and what is wrong: not a journal, another format or game version, a damaged header.
  JournalReader(const std::string& path, const std::string& gameVersion);
  ~JournalReader();
  JournalReader(const JournalReader&) = delete;
  JournalReader& operator=(const JournalReader&) = delete;

  const JournalHeader& Header() const { return header_; }
  // The next record, valid until the next call; nullptr after the last. Throws
  // std::runtime_error naming the file when the records are damaged or cut short at a byte.
  const Record* Next();

 private:
  bool Decompress();
  void ReadInput();
  [[noreturn]] void DamagedRecords(const std::string& what);

  std::string path_;
  os::File file_;
  JournalHeader header_;
  std::vector<std::uint8_t> input_;
  std::size_t inputPos_ = 0;
  std::size_t inputBase_ = 0;  // where input_ starts in the file
  bool fileDone_ = false;
  std::vector<std::uint8_t> output_;
  std::size_t decompressed_ = 0;
  std::size_t frameLeft_ = 0;  // zstd's hint: 0 once every frame begun has ended
  void* context_ = nullptr;    // ZSTD_DCtx
  RecordDecoder decoder_;
  std::optional<Record> current_;
};

// What a check of a whole journal found.
struct Journal {
  std::string path;
  JournalHeader header;
  std::size_t recordCount = 0;
  bool complete = false;  // the run ended normally: a journal saved after a crash has no end
  bool Complete() const { return complete; }
};

// Reads a whole journal once, checking every record, without keeping them. Throws
// std::runtime_error as JournalReader does.
Journal ReadJournal(const std::string& path, const std::string& gameVersion);

// Text from a file made fit for a terminal: printable ASCII as it is, every other byte as \xNN.
std::string Printable(std::string_view text);

}  // namespace talvek::platform::journal
