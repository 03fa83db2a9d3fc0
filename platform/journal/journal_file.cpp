/*
 * Encodes the journal's header and reads whole journals back. ReadJournal checks the header from
 * front to back, with pos marking the next unread byte, then decompresses the rest into one stream
 * and decodes the records from it. Length checks come before the bytes they guard are used, and
 * problems found go to Fail, which throws with the path in the message. Encode and ReadJournal
 * must agree on the order and width of the fields, so a change to one needs the same change in the
 * other.
 */
#include "platform/journal/journal_file.h"

#include <elf.h>
#include <link.h>
#include <zstd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace talvek::platform::journal {

namespace {

// A journal of hours of play is a few megabytes; anything far larger is not one of ours.
constexpr std::uintmax_t kLargestJournal = 1u << 30;

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
  throw std::runtime_error("journal \"" + path + "\" " + what);
}

// Returning 1, with or without a build id found, makes dl_iterate_phdr stop after this first
// object.
int FindBuildId(dl_phdr_info* info, std::size_t, void* out) {
  // The first object is the executable itself.
  auto& id = *static_cast<std::string*>(out);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const auto& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_NOTE) continue;
    const auto* p = reinterpret_cast<const std::uint8_t*>(info->dlpi_addr + ph.p_vaddr);
    const auto* end = p + ph.p_memsz;
    while (p + sizeof(ElfW(Nhdr)) <= end) {
      const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(p);
      // Name and descriptor are padded to 4 bytes, so a length of 5 takes up 8. The digits come
      // from the unpadded n_descsz: 20 bytes make 40 digits.
      const std::size_t nameSize = (note->n_namesz + 3) & ~3u;
      const std::size_t descSize = (note->n_descsz + 3) & ~3u;
      const auto* name = p + sizeof(ElfW(Nhdr));
      const auto* desc = name + nameSize;
      if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 &&
          std::memcmp(name, "GNU", 4) == 0) {
        static const char* digits = "0123456789abcdef";
        for (std::uint32_t j = 0; j < note->n_descsz; ++j) {
          id.push_back(digits[desc[j] >> 4]);
          id.push_back(digits[desc[j] & 15]);
        }
        return 1;
      }
      p = desc + descSize;
    }
  }
  return 1;
}

// Moves pos past the length byte and the text, so calls must follow the header's order.
std::string ReadString(const std::vector<std::uint8_t>& file, std::size_t& pos,
                       const std::string& path) {
  if (pos >= file.size()) Fail(path, "is cut short inside its header");
  const std::size_t n = file[pos++];
  if (pos + n > file.size()) Fail(path, "is cut short inside its header");
  std::string s(reinterpret_cast<const char*>(file.data() + pos), n);
  pos += n;
  return s;
}

}  // namespace

std::vector<std::uint8_t> JournalHeader::Encode() const {
  std::vector<std::uint8_t> bytes(std::begin(kMagic), std::end(kMagic));
  bytes.push_back(static_cast<std::uint8_t>(kFormatVersion & 0xff));
  bytes.push_back(static_cast<std::uint8_t>(kFormatVersion >> 8));
  for (const std::string* s : {&gameVersion, &buildId}) {
    // The length has to fit in one byte, so longer strings are cut to 255.
    const std::size_t n = std::min<std::size_t>(s->size(), 255);
    bytes.push_back(static_cast<std::uint8_t>(n));
    bytes.insert(bytes.end(), s->begin(), s->begin() + static_cast<std::ptrdiff_t>(n));
  }
  bytes.push_back(static_cast<std::uint8_t>(std::clamp(sound.musicVolume, 0, 255)));
  bytes.push_back(static_cast<std::uint8_t>(std::clamp(sound.effectsVolume, 0, 255)));
  bytes.push_back(sound.battleMusic ? (*sound.battleMusic ? 1 : 0) : 2);
  return bytes;
}

std::string ThisBuildId() {
  std::string id;
  dl_iterate_phdr(FindBuildId, &id);
  return id.empty() ? "unknown" : id;
}

Journal ReadJournal(const std::string& path, const std::string& gameVersion) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) Fail(path, "cannot be read: " + error.message());
  if (size > kLargestJournal) Fail(path, "is far too large to be a journal");
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path, "cannot be read: " + std::string(std::strerror(errno)));
  const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
  if (file.empty()) Fail(path, "is empty: it is not a journal");
  if (file.size() < sizeof kMagic || std::memcmp(file.data(), kMagic, sizeof kMagic) != 0)
    Fail(path, "is not a Talvek journal");

  std::size_t pos = sizeof kMagic;
  if (pos + 2 > file.size()) Fail(path, "is cut short inside its header");
  // Low byte first, as Encode writes it: bytes 1 and 0 give format 1.
  const int format = file[pos] | file[pos + 1] << 8;
  pos += 2;
  if (format != kFormatVersion) {
    Fail(path, "is in journal format " + std::to_string(format) + "; this game reads format " +
                   std::to_string(kFormatVersion));
  }
  Journal journal;
  journal.header.gameVersion = ReadString(file, pos, path);
  journal.header.buildId = ReadString(file, pos, path);
  if (pos + 3 > file.size()) Fail(path, "is cut short inside its header");
  journal.header.sound.musicVolume = file[pos];
  journal.header.sound.effectsVolume = file[pos + 1];
  // A byte of 2 or more leaves the switch as SoundSettings starts out.
  if (file[pos + 2] < 2) journal.header.sound.battleMusic = file[pos + 2] == 1;
  pos += 3;
  if (journal.header.gameVersion != gameVersion) {
    Fail(path, "was recorded by Talvek " + journal.header.gameVersion + "; this is Talvek " +
                   gameVersion);
  }

  std::vector<std::uint8_t> stream;
  ZSTD_DCtx* context = ZSTD_createDCtx();
  if (!context) Fail(path, "cannot be read: no memory for its decompressor");
  // With a 5-byte version and a 40-digit build id the header takes 8 + 2 + 6 + 41 + 3 = 60 bytes,
  // so the frames start at offset 60.
  ZSTD_inBuffer input{file.data() + pos, file.size() - pos, 0};
  std::vector<std::uint8_t> chunk(ZSTD_DStreamOutSize());
  // What zstd returned last: 0 once a frame is fully decoded and flushed, otherwise more is
  // expected. Starting at 0 lets a header with nothing after it pass on as an empty stream.
  std::size_t last = 0;
  while (input.pos < input.size) {
    ZSTD_outBuffer output{chunk.data(), chunk.size(), 0};
    last = ZSTD_decompressStream(context, &output, &input);
    // A checksum mismatch ends up here too. input.pos counts from the start of the frames, so pos
    // is added to give the offset in the file.
    if (ZSTD_isError(last)) {
      const std::string why = ZSTD_getErrorName(last);
      ZSTD_freeDCtx(context);
      Fail(path, "is damaged at byte " + std::to_string(pos + input.pos) + ": " + why);
    }
    stream.insert(stream.end(), chunk.begin(),
                  chunk.begin() + static_cast<std::ptrdiff_t>(output.pos));
    if (output.pos == 0 && input.pos == input.size) break;
  }
  // Whatever the last frame still holds back.
  while (last != 0) {
    ZSTD_outBuffer output{chunk.data(), chunk.size(), 0};
    last = ZSTD_decompressStream(context, &output, &input);
    // No output once the input is used up means the rest of the frame is absent; last stays
    // non-zero for the check below.
    if (ZSTD_isError(last) || output.pos == 0) break;
    stream.insert(stream.end(), chunk.begin(),
                  chunk.begin() + static_cast<std::ptrdiff_t>(output.pos));
  }
  ZSTD_freeDCtx(context);
  if (last != 0) {
    Fail(path,
         "is cut short at byte " + std::to_string(file.size()) + ", inside its compressed records");
  }
  try {
    journal.records = DecodeRecords(stream);
  } catch (const std::runtime_error& e) {
    // Thrown again through Fail so that the message names the file.
    Fail(path, e.what());
  }
  return journal;
}

}  // namespace talvek::platform::journal
