// Journals from outside, made to hurt, given to the real game: each is refused with status 2
// and its reason, says nothing raw to the terminal, and costs little memory, which is read
// back from the game's process itself.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zstd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/journal/journal_file.h"
#include "platform/journal/records.h"

namespace talvek::platform::journal {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  long peakKiB = 0;
  std::string err;
};

// Runs the game with the arguments, its standard error into a file, and reads back how it
// ended and its peak resident memory.
Outcome RunGame(const std::vector<std::string>& args, const fs::path& errFile) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int fd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, STDERR_FILENO);
    ::dup2(fd, STDOUT_FILENO);
    std::vector<char*> argv{const_cast<char*>(TALVEK_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(TALVEK_BINARY, argv.data());
    ::_exit(127);
  }
  Outcome out;
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  out.peakKiB = usage.ru_maxrss;
  std::ifstream in(errFile);
  out.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return out;
}

std::vector<std::uint8_t> Compressed(const std::vector<std::uint8_t>& stream) {
  std::vector<std::uint8_t> out(ZSTD_compressBound(stream.size()));
  out.resize(ZSTD_compress(out.data(), out.size(), stream.data(), stream.size(), 3));
  return out;
}

// A frame of far more records than a journal holds, in a few kilobytes: the same record again
// and again, compressed a piece at a time.
std::vector<std::uint8_t> Bomb(std::size_t streamBytes) {
  RecordEncoder one;
  one.Cursor(INT32_MIN, INT32_MAX);
  std::vector<std::uint8_t> piece;
  while (piece.size() < (1u << 20))
    piece.insert(piece.end(), one.Bytes().begin(), one.Bytes().end());
  ZSTD_CCtx* context = ZSTD_createCCtx();
  ZSTD_CCtx_setParameter(context, ZSTD_c_compressionLevel, 1);
  ZSTD_CCtx_setParameter(context, ZSTD_c_checksumFlag, 1);
  std::vector<std::uint8_t> out;
  std::vector<std::uint8_t> chunk(ZSTD_CStreamOutSize());
  for (std::size_t fed = 0; fed < streamBytes; fed += piece.size()) {
    const bool last = fed + piece.size() >= streamBytes;
    ZSTD_inBuffer in{piece.data(), piece.size(), 0};
    std::size_t left = 0;
    do {
      ZSTD_outBuffer o{chunk.data(), chunk.size(), 0};
      left = ZSTD_compressStream2(context, &o, &in, last ? ZSTD_e_end : ZSTD_e_continue);
      out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(o.pos));
    } while (last ? left != 0 : in.pos < in.size);
  }
  ZSTD_freeCCtx(context);
  return out;
}

// The frame made to declare a window of 2^windowLog bytes, which a decoder allocates and fills
// as it goes. Its header's window descriptor holds the log less 10 in its upper five bits; the
// frame's checksum covers only what the frame holds. (Compressing with such a window would
// cost this process as much.)
std::vector<std::uint8_t> DeclaringWindow(std::vector<std::uint8_t> frame, int windowLog) {
  constexpr std::size_t kDescriptor = 4, kWindow = 5;  // after the magic number
  constexpr std::uint8_t kSingleSegment = 0x20;        // a frame without a window descriptor
  if (frame.size() <= kWindow || (frame[kDescriptor] & kSingleSegment) != 0) return {};
  frame[kWindow] = static_cast<std::uint8_t>((windowLog - 10) << 3);
  return frame;
}

std::string GameVersion(const fs::path& dir) {
  RunGame({"--version"}, dir / "version.txt");
  std::ifstream in(dir / "version.txt");
  std::string name, version;
  in >> name >> version;
  return version;
}

class HostileJournalTest : public ::testing::Test {
 protected:
  HostileJournalTest()
      : dir_(fs::temp_directory_path() / ("hostile_journal_" + std::to_string(::getpid()))) {
    fs::create_directories(dir_);
  }
  ~HostileJournalTest() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(HostileJournalTest, EachIsRefusedWithItsReasonAndLittleMemory) {
  const std::string version = GameVersion(dir_);
  ASSERT_FALSE(version.empty());
  // The game's own memory when it reads no journal at all.
  const long baseKiB = RunGame({"--version"}, dir_ / "version.txt").peakKiB;
  const JournalHeader header{version, "build", {50, 50, true}};
  const auto journal = [&](const JournalHeader& h, const std::vector<std::uint8_t>& records) {
    std::vector<std::uint8_t> bytes = h.Encode();
    bytes.insert(bytes.end(), records.begin(), records.end());
    return bytes;
  };
  const auto events = [](std::int64_t first, std::int64_t second) {
    RecordEncoder e;
    e.Event(GameEvent::Make(GameEvent::Kind::Timer, 0, 0, 0, 0), first);
    e.Event(GameEvent::Make(GameEvent::Kind::Timer, 0, 0, 0, 0), second);
    return Compressed(e.Bytes());
  };
  const std::vector<std::uint8_t> wideBomb = DeclaringWindow(Bomb(300u << 20), 27);
  ASSERT_FALSE(wideBomb.empty()) << "the bomb's frame has no window descriptor";
  const std::vector<std::uint8_t> loud =
      journal(JournalHeader{version, "build", {255, 50, true}}, events(0, 30'000));
  std::vector<std::uint8_t> zeroed = journal(header, events(0, 30'000));
  zeroed[header.Encode().size() - 4 - 3] = 0;  // the music volume, with the checksum kept
  std::vector<std::uint8_t> overlong = header.Encode();
  overlong.resize(8 + 2 + 1 + version.size() + 1);
  overlong.back() = 200;  // a build id longer than the file
  JournalHeader escaping = header;
  escaping.gameVersion = "\x1b]0;owned\x07\x1b[2J";

  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::string message;
  };
  const Case cases[] = {
      {"a zstd bomb", journal(header, Bomb(300u << 20)),
       "is far too large to be a journal: its records pass 256 MiB"},
      // zstd itself would decode a window of up to 128 MiB, and fill it before the records'
      // limit is reached.
      {"a zstd bomb with a 128 MiB window", journal(header, wideBomb), "is damaged at byte "},
      {"a time that overflows", journal(header, events(0, INT64_MAX)),
       "is damaged: a wait of more than an hour between events"},
      {"23 days between two ticks", journal(header, events(0, 23 * 24 * kLongestGapUs)),
       "is damaged: a wait of more than an hour between events"},
      {"escape sequences in the header", journal(escaping, events(0, 30'000)),
       "was recorded by Talvek \\x1b]0;owned\\x07\\x1b[2J; this is Talvek " + version},
      {"a volume out of range", loud, "is damaged at byte "},
      {"a header byte zeroed", zeroed, "is damaged: its header does not match its checksum"},
      {"a header that runs past the file", overlong, "is cut short inside its header"},
  };
  for (const Case& c : cases) {
    const fs::path path = dir_ / "hostile.tvj";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(c.bytes.data()),
               static_cast<std::streamsize>(c.bytes.size()));
    // Without --fast: a replay at the recorded pace must not sleep on the file's word.
    const Outcome out = RunGame({"--replay", path.string(), "--headless"}, dir_ / "err.txt");
    EXPECT_EQ(out.status, 2) << c.name << ": " << out.err;
    EXPECT_NE(out.err.find("journal \"" + path.string() + "\" " + c.message), std::string::npos)
        << c.name << ": " << out.err;
    EXPECT_EQ(out.err.find('\x1b'), std::string::npos) << c.name << ": raw escape printed";
    EXPECT_LT(out.peakKiB, baseKiB + 32 * 1024) << c.name << ": peak " << out.peakKiB << " KiB";
  }
}

}  // namespace
}  // namespace talvek::platform::journal
