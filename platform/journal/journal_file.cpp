/*
 * Encodes a journal's header and reads journals back in pieces. JournalReader checks the header in
 * its constructor; then Next asks the decoder for a record and, when it has no whole one, lets
 * Decompress turn more of the file into record bytes and feed them in. The header and the
 * decompressor share inputPos_, so the records start where the header ended. Problems are thrown
 * through Fail, which names the file, and a null record means the journal ended on a whole record.
 */
#include "platform/journal/journal_file.h"

#include <xxhash.h>
#include <zstd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/os/paths.h"

namespace talvek::platform::journal {

namespace {

// A journal of hours of play is a few megabytes; anything far larger is not one of ours.
constexpr std::uintmax_t kLargestJournal = 1u << 30;
constexpr std::size_t kLargestStream = 256u << 20;
constexpr std::size_t kReadBytes = 128u << 10;
// Our frames are a tenth of a second of records; a larger window is not one of ours, and the
// decompressor's memory stays bounded.
constexpr int kLargestWindowLog = 23;
constexpr int kLoudest = 100;

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
  throw std::runtime_error("journal \"" + path + "\" " + what);
}

// Takes a length byte and that many bytes, and leaves pos after them: a length of 5 at position 10
// gives the bytes 11 to 15 and pos 16.
std::string ReadString(const std::vector<std::uint8_t>& file, std::size_t& pos,
                       const std::string& path) {
  if (pos >= file.size()) Fail(path, "is cut short inside its header");
  const std::size_t n = file[pos++];
  if (pos + n > file.size()) Fail(path, "is cut short inside its header");
  std::string s(reinterpret_cast<const char*>(file.data() + pos), n);
  pos += n;
  return s;
}

// The header from the start of the file; pos is left after it.
JournalHeader ReadHeader(const std::vector<std::uint8_t>& file, std::size_t& pos,
                         const std::string& path, const std::string& gameVersion) {
  if (file.empty()) Fail(path, "is empty: it is not a journal");
  if (file.size() < sizeof kMagic || std::memcmp(file.data(), kMagic, sizeof kMagic) != 0)
    Fail(path, "is not a Talvek journal");
  pos = sizeof kMagic;
  if (pos + 2 > file.size()) Fail(path, "is cut short inside its header");
  const int format = file[pos] | file[pos + 1] << 8;
  pos += 2;
  // Checked before the rest is read, since another format may lay out what follows differently.
  if (format != kFormatVersion) {
    Fail(path, "is in journal format " + std::to_string(format) + "; this game reads format " +
                   std::to_string(kFormatVersion));
  }
  JournalHeader header;
  header.gameVersion = ReadString(file, pos, path);
  header.buildId = ReadString(file, pos, path);
  // Three setting bytes and four checksum bytes; this one check covers the indexes up to pos + 6
  // below.
  if (pos + 3 + 4 > file.size()) Fail(path, "is cut short inside its header");
  const std::uint32_t sum = XXH32(file.data(), pos + 3, 0);
  const std::uint32_t recorded = static_cast<std::uint32_t>(file[pos + 3]) |
                                 static_cast<std::uint32_t>(file[pos + 4]) << 8 |
                                 static_cast<std::uint32_t>(file[pos + 5]) << 16 |
                                 static_cast<std::uint32_t>(file[pos + 6]) << 24;
  if (sum != recorded) Fail(path, "is damaged: its header does not match its checksum");
  if (file[pos] > kLoudest || file[pos + 1] > kLoudest || file[pos + 2] > 2)
    Fail(path, "is damaged at byte " + std::to_string(pos) + ": a sound setting out of range");
  header.sound.musicVolume = file[pos];
  header.sound.effectsVolume = file[pos + 1];
  if (file[pos + 2] < 2) header.sound.battleMusic = file[pos + 2] == 1;
  pos += 3 + 4;
  // Compared after the checksum, so that a damaged version string is reported as damage rather
  // than as another version.
  if (header.gameVersion != gameVersion) {
    Fail(path, "was recorded by Talvek " + Printable(header.gameVersion) + "; this is Talvek " +
                   gameVersion);
  }
  return header;
}

}  // namespace

std::vector<std::uint8_t> JournalHeader::Encode() const {
  std::vector<std::uint8_t> bytes(std::begin(kMagic), std::end(kMagic));
  bytes.push_back(static_cast<std::uint8_t>(kFormatVersion & 0xff));
  bytes.push_back(static_cast<std::uint8_t>(kFormatVersion >> 8));
  for (const std::string* s : {&gameVersion, &buildId}) {
    // The length has to fit in one byte, so a longer string is cut to 255 bytes.
    const std::size_t n = std::min<std::size_t>(s->size(), 255);
    bytes.push_back(static_cast<std::uint8_t>(n));
    bytes.insert(bytes.end(), s->begin(), s->begin() + static_cast<std::ptrdiff_t>(n));
  }
  bytes.push_back(static_cast<std::uint8_t>(std::clamp(sound.musicVolume, 0, 255)));
  bytes.push_back(static_cast<std::uint8_t>(std::clamp(sound.effectsVolume, 0, 255)));
  bytes.push_back(sound.battleMusic ? (*sound.battleMusic ? 1 : 0) : 2);
  const std::uint32_t sum = XXH32(bytes.data(), bytes.size(), 0);
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(sum >> (8 * i)));
  return bytes;
}

JournalReader::JournalReader(const std::string& path, const std::string& gameVersion)
    : path_(path) {
  const std::filesystem::path file = os::PathFromUtf8(path);
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) Fail(path, "cannot be read: " + error.message());
  if (size > kLargestJournal) Fail(path, "is far too large to be a journal");
  file_ = os::File(file, os::File::Mode::Read);
  if (!file_.IsOpen()) Fail(path, "cannot be read: " + os::LastError());
  // The longest header is 8 + 2 + 2 x 256 + 3 + 4 = 529 bytes, well within one block of 128 KiB;
  // the bytes after it stay in input_ for Decompress.
  ReadInput();
  header_ = ReadHeader(input_, inputPos_, path, gameVersion);
  auto* context = ZSTD_createDCtx();
  if (!context) Fail(path, "cannot be read: no memory for its decompressor");
  ZSTD_DCtx_setParameter(context, ZSTD_d_windowLogMax, kLargestWindowLog);
  context_ = context;
  output_.resize(ZSTD_DStreamOutSize());
}

JournalReader::~JournalReader() {
  ZSTD_freeDCtx(static_cast<ZSTD_DCtx*>(context_));
}

// The next block of the file; a block cut short by a failure to read ends the input there.
void JournalReader::ReadInput() {
  input_.resize(kReadBytes);
  input_.resize(file_.Read(input_.data(), input_.size()).value_or(0));
}

// Decompresses the next piece of the records and hands it to the decoder; false at the end of
// the file, with frameLeft_ saying whether a frame was left unfinished.
bool JournalReader::Decompress() {
  for (;;) {
    if (inputPos_ == input_.size() && !fileDone_) {
      // Moved on by the old block's size before that block is replaced, so that inputBase_ +
      // inputPos_ stays a position in the file.
      inputBase_ += input_.size();
      ReadInput();
      inputPos_ = 0;
      fileDone_ = input_.empty();
      continue;
    }
    // With the input used up but a frame unfinished, the decompressor is still called, as it may
    // hold output that did not fit last time.
    if (inputPos_ == input_.size() && frameLeft_ == 0) return false;
    ZSTD_inBuffer in{input_.data(), input_.size(), inputPos_};
    ZSTD_outBuffer out{output_.data(), output_.size(), 0};
    frameLeft_ = ZSTD_decompressStream(static_cast<ZSTD_DCtx*>(context_), &out, &in);
    inputPos_ = in.pos;
    if (ZSTD_isError(frameLeft_)) {
      Fail(path_, "is damaged at byte " + std::to_string(inputBase_ + inputPos_) + ": " +
                      ZSTD_getErrorName(frameLeft_));
    }
    if (out.pos > 0) {
      decompressed_ += out.pos;
      if (decompressed_ > kLargestStream)
        Fail(path_, "is far too large to be a journal: its records pass 256 MiB");
      decoder_.Feed(output_.data(), out.pos);
      return true;
    }
    if (inputPos_ == input_.size() && fileDone_) return false;
  }
}

// Records that do not decode may be a frame damaged past its checksum, which the checksum at
// the frame's end tells: that reason is given where it applies.
void JournalReader::DamagedRecords(const std::string& what) {
  // Runs on to the end of the current frame; if its checksum fails there, Decompress throws its
  // own error and the one below is not reached.
  while (frameLeft_ != 0 && Decompress()) {
  }
  Fail(path_, what);
}

const Record* JournalReader::Next() {
  for (;;) {
    try {
      current_ = decoder_.Next();
    } catch (const std::runtime_error& e) {
      DamagedRecords(e.what());
    }
    // One decompressed piece can hold many records or only part of one, so the decoder is emptied
    // before more is fetched.
    if (current_) return &*current_;
    if (!Decompress()) break;
  }
  // The input is empty by now, so the sum is the file's length. A cut frame can leave a partial
  // record as well, so the frame is checked first to give the underlying reason.
  if (frameLeft_ != 0) {
    Fail(path_, "is cut short at byte " + std::to_string(inputBase_ + input_.size()) +
                    ", inside its compressed records");
  }
  if (decoder_.Partial()) {
    Fail(path_, "is cut short: the record at byte " + std::to_string(decoder_.Offset()) +
                    " is incomplete");
  }
  return nullptr;
}

Journal ReadJournal(const std::string& path, const std::string& gameVersion) {
  JournalReader reader(path, gameVersion);
  Journal journal;
  journal.path = path;
  journal.header = reader.Header();
  while (const Record* r = reader.Next()) {
    ++journal.recordCount;
    // Overwritten by each record, so it ends up true only when the last one is End.
    journal.complete = r->type == Record::Type::End;
  }
  return journal;
}

std::string Printable(std::string_view text) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (const char c : text) {
    // A plain char may be signed, and a byte such as 0xe9 would then be negative and index digits
    // out of range.
    const auto b = static_cast<unsigned char>(c);
    // The backslash is escaped too, as \x5c, so that a backslash in the output always starts an
    // escape.
    if (b >= 0x20 && b < 0x7f && b != '\\') {
      out.push_back(c);
    } else {
      out += "\\x";
      out.push_back(digits[b >> 4]);
      out.push_back(digits[b & 15]);
    }
  }
  return out;
}

}  // namespace talvek::platform::journal
