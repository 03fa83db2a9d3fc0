/*
 * Checks a WAVE or AIFF file from its name down to the extent of its sound data, then hands out
 * its frames as raw bytes, still in the file's own encoding. The SoundFile constructor runs the
 * checks in order, from the cheapest to the chunk headers. ParseWave and ParseAiff both go through
 * WalkChunks, return the sample format and fill a SoundData, which CheckData then holds against
 * the real file size. Helpers at any depth give up by throwing Refused, and the constructor turns
 * that into a std::runtime_error naming the file. ReadFrames relies on the format, frame count and
 * data offset settled there and does not look at the headers again.
 */
#include "sound/sound_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "platform/os/files.h"

namespace talvek::sound {

namespace {

// Any real sound file names its sound data among its first few chunks; walking further would
// only read a damaged file's headers without end.
constexpr int kMaxChunks = 1000;
// What the mixer converts from without distortion or absurd buffers.
constexpr int kMaxChannels = 8;
constexpr int kMinRate = 1000;
// Both bounds are themselves accepted. A rate from 1 Hz up to the lower bound is refused as
// unplayable, while one below 1 Hz counts as a damaged header.
constexpr int kMaxRate = 384000;

// The reason a file is refused, completed with the file's name where it is caught.
struct Refused {
  // A predicate without its subject: "is empty" ends up as: the sound file "x.wav" is empty.
  std::string reason;
};

// Refused does not derive from std::exception, so a handler for std::exception would not see it;
// it has to be caught by its own type. Being noreturn lets functions with a result end in this
// call without a return.
[[noreturn]] void Refuse(std::string reason) {
  throw Refused{std::move(reason)};
}

[[noreturn]] void CannotPlay(const std::string& what) {
  Refuse("is in a sound format the game cannot play: " + what);
}

enum class Container { Wave, Aiff };

const char* NameOf(Container container) {
  return container == Container::Wave ? "WAVE" : "AIFF";
}

// The media system chooses the device by the file's extension.
Container ContainerByName(const std::string& fileName) {
  // Just the text after the last dot counts, in any letter case: "a.b.WAV" gives "wav". A name
  // without a dot gives an empty extension, which matches nothing and is refused.
  const auto dot = fileName.find_last_of('.');
  std::string extension = dot == std::string::npos ? "" : fileName.substr(dot + 1);
  // The inner cast matters: std::tolower is undefined for negative values, which a plain char
  // outside ASCII can have.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == "wav") return Container::Wave;
  if (extension == "aif" || extension == "aiff" || extension == "aifc") return Container::Aiff;
  Refuse("has a name that ends neither in .wav nor in .aif");
}

// The readers below build numbers byte by byte, so neither the host's byte order nor the alignment
// of p matters. The bytes 44 AC give 0xAC44, which is 44100.
std::uint32_t Le16(const unsigned char* p) {
  return p[0] | (std::uint32_t{p[1]} << 8);
}
std::uint32_t Le32(const unsigned char* p) {
  return Le16(p) | (Le16(p + 2) << 16);
}
std::uint32_t Be16(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 8) | p[1];
}
std::uint32_t Be32(const unsigned char* p) {
  return (Be16(p) << 16) | Be16(p + 2);
}
// Compares exactly id.size() bytes, so the caller must have that many at p; no terminator is
// expected there.
bool Is(const unsigned char* p, std::string_view id) {
  return std::memcmp(p, id.data(), id.size()) == 0;
}

// An IEEE 754 80-bit extended float, as AIFF stores its sample rate.
double Extended(const unsigned char* p) {
  // The exponent is biased by 16383, and the mantissa carries its leading 1 explicitly with 63
  // bits after it, hence the two subtractions below. For 44100 the exponent is 0x400E (16398) and
  // the mantissa starts AC44, so 0xAC44 shifted up by 48 bits is scaled by 2 to the power -48,
  // back to 44100.
  const int exponent = static_cast<int>(((p[0] & 0x7Fu) << 8) | p[1]);
  const std::uint64_t mantissa = (std::uint64_t{Be32(p + 2)} << 32) | Be32(p + 6);
  // Infinities and NaNs share this exponent; both come back as NAN, which CheckChannelsAndRate
  // refuses.
  if (exponent == 0x7FFF) return NAN;
  const double magnitude = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
  return (p[0] & 0x80u) != 0 ? -magnitude : magnitude;
}

// Units are decimal, so 44100 bytes reads "44 kB".
std::string Size(std::uint64_t bytes) {
  char text[32];
  if (bytes < 1000)
    std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(bytes));
  else if (bytes < 1000 * 1000)
    std::snprintf(text, sizeof text, "%.0f kB", static_cast<double>(bytes) / 1e3);
  else if (bytes < 1000ull * 1000 * 1000)
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
  else
    std::snprintf(text, sizeof text, "%.1f GB", static_cast<double>(bytes) / 1e9);
  return text;
}

std::string NonRegularKind(os::FileKind kind) {
  switch (kind) {
    case os::FileKind::Folder:
      return "a folder";
    case os::FileKind::Pipe:
      return "a named pipe";
    case os::FileKind::Device:
      return "a device";
    case os::FileKind::Socket:
      return "a socket";
    default:
      return "something else";
  }
}

[[noreturn]] void RefuseSystemError() {
  if (os::LastWasMissing()) Refuse("is missing");
  Refuse("cannot be read: " + os::LastError());
}

void RequireRegular(std::optional<os::FileKind> kind) {
  // No kind means the look-up itself failed, which is reported as a system error and not as a
  // wrong kind of file.
  if (!kind) RefuseSystemError();
  if (*kind != os::FileKind::Regular) Refuse("is not a regular file but " + NonRegularKind(*kind));
}

// Reads whole byte ranges of the open file, or says the file ends before them.
class Reader {
 public:
  // Keeps a reference, so the File must outlive the Reader. The size is fixed here, and every
  // bounds check uses that one figure.
  Reader(const os::File& file, std::uint64_t size) : file_(file), size_(size) {}
  std::uint64_t Size() const { return size_; }
  bool Holds(std::uint64_t offset, std::uint64_t bytes) const {
    // Subtracting after the first test avoids the overflow that offset + bytes could run into with
    // sizes taken from a header. In a 100-byte file, offset 90 allows 10 bytes, and offset 100
    // allows none.
    return offset <= size_ && bytes <= size_ - offset;
  }
  // Reads `bytes` at `offset`; false if the file ends first.
  bool Read(std::uint64_t offset, void* out, std::size_t bytes) const {
    if (!Holds(offset, bytes)) return false;
    auto* to = static_cast<unsigned char*>(out);
    while (bytes > 0) {
      // A read may deliver less than asked for, so the loop goes on from where the last one ended.
      const std::optional<std::size_t> got = file_.ReadAt(offset, to, bytes);
      if (!got) Refuse("cannot be read: " + os::LastError());
      // Holds already passed, so getting nothing here means the file became shorter after its size
      // was taken.
      if (*got == 0) return false;
      to += *got;
      offset += *got;
      bytes -= *got;
    }
    return true;
  }

 private:
  const os::File& file_;
  std::uint64_t size_;
};

[[noreturn]] void HeaderCutShort() {
  Refuse("is cut short: the file ends inside its header");
}

// What the first bytes say the file is; empty when they match no kind of sound file we know.
std::string KindOfContents(const unsigned char* head, std::size_t bytes) {
  // Both ids are needed, since RIFF also wraps other content such as AVI video. The length tests
  // keep a short file from matching on bytes it does not have.
  if (bytes >= 12 && Is(head, "RIFF") && Is(head + 8, "WAVE")) return NameOf(Container::Wave);
  if (bytes >= 12 && Is(head, "FORM") && (Is(head + 8, "AIFF") || Is(head + 8, "AIFC")))
    return NameOf(Container::Aiff);
  if (bytes >= 4 && Is(head, "OggS")) return "Ogg";
  if (bytes >= 4 && Is(head, "fLaC")) return "FLAC";
  if (bytes >= 3 && Is(head, "ID3")) return "MP3";
  return "";
}

std::string WithArticle(const std::string& kind) {
  const bool vowelSound = kind == "AIFF" || kind == "Ogg" || kind == "MP3";
  return (vowelSound ? "an " : "a ") + kind;
}

void CheckChannelsAndRate(int channels, double rate) {
  // WaveFormat divides by the channel count after this check, so zero must be refused here.
  if (channels == 0) Refuse("is damaged: its header gives no sound channels");
  if (channels > kMaxChannels) CannotPlay(std::to_string(channels) + " channels");
  // Written as a negation so that NaN is refused too; rate < 1 would be false for it and let it
  // through.
  if (!(rate >= 1)) Refuse("is damaged: its header gives no valid sample rate");
  if (rate < kMinRate || rate > kMaxRate)
    CannotPlay("a sample rate of " + std::to_string(std::lround(rate)) + " Hz");
}

// Byte order means nothing for one-byte samples; there the sign matters, as WAVE stores them
// unsigned and AIFF signed. Callers pass 1 to 4 bytes, so the default case stands for 4.
SampleEncoding IntegerEncoding(int bytes, bool bigEndian, bool unsigned8) {
  switch (bytes) {
    case 1:
      return unsigned8 ? SampleEncoding::U8 : SampleEncoding::S8;
    case 2:
      return bigEndian ? SampleEncoding::S16BE : SampleEncoding::S16LE;
    case 3:
      return bigEndian ? SampleEncoding::S24BE : SampleEncoding::S24LE;
    default:
      return bigEndian ? SampleEncoding::S32BE : SampleEncoding::S32LE;
  }
}

// Serves the wording of the refusal alone; no tag that arrives here is played.
std::string WaveCompression(std::uint32_t tag) {
  switch (tag) {
    case 0x0002:
      return "it is compressed (MS ADPCM)";
    case 0x0006:
      return "it is compressed (A-law)";
    case 0x0007:
      return "it is compressed (mu-law)";
    case 0x0011:
      return "it is compressed (IMA ADPCM)";
    case 0x0031:
      return "it is compressed (GSM 6.10)";
    case 0x0050:
    case 0x0055:
      return "it is compressed (MPEG audio)";
    default: {
      char code[16];
      std::snprintf(code, sizeof code, "0x%04X", tag);
      return std::string("it is stored in the form numbered ") + code;
    }
  }
}

// Where the sound data lies and how much of it the header declares.
struct SoundData {
  std::uint64_t offset = 0;
  std::uint64_t bytes = 0;
  // The end of the part of the file that should hold the data by the container's own sizes.
  std::uint64_t containerEnd = 0;
};

// Whole frames only; every byte of them must be in the file.
std::uint64_t CheckData(const SoundData& data, const SoundFormat& format, const Reader& file) {
  const auto frameBytes = static_cast<std::uint64_t>(format.FrameBytes());
  // Rounds down, so a partial frame at the end is dropped: 10 bytes in 4-byte frames count as 2
  // frames, 8 bytes.
  const std::uint64_t frames = data.bytes / frameBytes;
  if (frames == 0) Refuse("holds no sound");
  const std::uint64_t declared = frames * frameBytes;
  if (file.Holds(data.offset, declared)) return frames;
  const std::uint64_t end = data.offset + declared;
  // A claim that overruns even the container's own end contradicts the header, so the file is
  // called damaged. If the container agrees with the claim, the header is believed and the file
  // has lost its tail.
  if (end > data.containerEnd) {
    Refuse("is damaged: its header claims " + Size(declared) + " of sound data in a file of " +
           Size(file.Size()));
  }
  // The minimum covers data that would start beyond the end of the file. With data at 44, 1000
  // bytes declared and a file of 544 bytes, the end would be 1044, so 500 bytes or 50 % are
  // missing.
  const std::uint64_t missing = std::min(declared, end - file.Size());
  if (missing == declared) Refuse("is cut short: all of its sound data is missing");
  // Keeps a tiny loss from reading as 0 %, and an almost total one from reading as 100 %.
  const auto percent = std::clamp<std::uint64_t>(missing * 100 / declared, 1, 99);
  Refuse("is cut short: " + std::to_string(percent) + " % of its sound data is missing");
}

SoundFormat WaveFormat(const unsigned char* fmt, std::uint32_t size) {
  std::uint32_t tag = Le16(fmt);
  const int channels = static_cast<int>(Le16(fmt + 2));
  const std::uint32_t rate = Le32(fmt + 4);
  const std::uint32_t blockAlign = Le16(fmt + 12);
  const std::uint32_t bits = Le16(fmt + 14);
  // The sub-format is a 16-byte identifier whose first two bytes hold the ordinary tag. The size
  // test makes sure the chunk really has them.
  if (tag == 0xFFFE && size >= 40) tag = Le16(fmt + 24);  // the sub-format of an extensible one
  CheckChannelsAndRate(channels, rate);
  // The stored size per sample comes from the block size, not from the bit count: 12-bit stereo
  // with a block of 4 gives 2 bytes and is read as 16-bit.
  const std::uint32_t sampleBytes = blockAlign / static_cast<std::uint32_t>(channels);
  const bool whole = blockAlign % static_cast<std::uint32_t>(channels) == 0;
  SoundFormat format;
  format.channels = channels;
  format.rate = static_cast<int>(rate);
  if (tag == 1) {
    if (!whole || sampleBytes < 1 || sampleBytes > 4 || bits == 0 || bits > 8 * sampleBytes)
      CannotPlay(std::to_string(bits) + "-bit samples");
    format.encoding = IntegerEncoding(static_cast<int>(sampleBytes), false, true);
  } else if (tag == 3) {
    if (!whole || sampleBytes != 4)
      CannotPlay(std::to_string(bits) + "-bit floating-point samples");
    format.encoding = SampleEncoding::F32LE;
  } else {
    CannotPlay(WaveCompression(tag));
  }
  return format;
}

std::uint64_t PaddedEnd(std::uint64_t body, std::uint32_t size) {
  // The sum is 64 bits wide, so even the largest chunk size cannot wrap round. A 5-byte body is
  // followed by one pad byte and takes 6.
  return body + size + (size & 1u);
}

// A chunk of a RIFF (WAVE) or IFF (AIFF) file: its four-byte id, its size as its header gives
// it, and where its body starts.
struct Chunk {
  // Points into WalkChunks's local header buffer, so it is valid only during the visit.
  const unsigned char* id;
  std::uint32_t size;
  std::uint64_t body;
};

// Hands the chunks after the file's 12-byte header to `visit`, in order, each padded to an even
// size, until `visit` has found all it looks for (it returns true) or the file ends. A file that
// ends short of its container's end before the chunk of the sound data (`soundId`) came is cut
// short in its header. `readSize` reads a size in the container's byte order.
template <typename Visit>
void WalkChunks(const Reader& file, std::uint64_t containerEnd, std::string_view soundId,
                std::uint32_t (*readSize)(const unsigned char*), Visit visit) {
  bool soundSeen = false;
  std::uint64_t pos = 12;
  for (int count = 0;; ++count) {
    if (count == kMaxChunks) Refuse("is damaged: its sound data cannot be found");
    unsigned char header[8];
    if (!file.Read(pos, header, sizeof header)) {
      // Once the sound chunk has been seen, a premature end is no error here; the parser then
      // reports whichever chunk it still lacks.
      if (!soundSeen && containerEnd > pos) HeaderCutShort();
      return;
    }
    const Chunk chunk{header, readSize(header + 4), pos + 8};
    soundSeen = soundSeen || Is(chunk.id, soundId);
    if (visit(chunk)) return;
    // The next position follows from the header alone, whatever the visitor read. Even a chunk of
    // size 0 moves on by its 8 header bytes, so the walk cannot stand still.
    pos = PaddedEnd(chunk.body, chunk.size);
  }
}

SoundFormat ParseWave(const Reader& file, const unsigned char* head, SoundData& data) {
  const std::uint32_t riffSize = Le32(head + 4);
  // Writers that never finished a file leave its size at 0 or at the largest value.
  const std::uint64_t riffEnd =
      riffSize == 0 || riffSize == 0xFFFFFFFF ? UINT64_MAX : 8 + std::uint64_t{riffSize};
  bool haveFormat = false, haveData = false;
  SoundFormat format;
  // The two chunks are accepted in either order, and the walk stops as soon as both are known.
  WalkChunks(file, riffEnd, "data", Le32, [&](const Chunk& chunk) {
    if (Is(chunk.id, "fmt ")) {
      // WaveFormat may look at all 40 bytes, while many files store just 16 or 18; the rest stays
      // zero.
      unsigned char fmt[40] = {};
      const std::uint32_t wanted = std::min<std::uint32_t>(chunk.size, sizeof fmt);
      if (chunk.size < 16) Refuse("is damaged: its header does not say how its sound is stored");
      if (!file.Read(chunk.body, fmt, wanted)) HeaderCutShort();
      format = WaveFormat(fmt, chunk.size);
      haveFormat = true;
    } else if (Is(chunk.id, "data")) {
      data.offset = chunk.body;
      data.bytes = chunk.size;
      data.containerEnd = riffEnd;
      haveData = true;
    }
    return haveFormat && haveData;
  });
  if (!haveFormat) Refuse("is damaged: its header does not say how its sound is stored");
  if (!haveData) Refuse("holds no sound");
  return format;
}

SampleEncoding AiffEncoding(const unsigned char* compression, int sampleBytes, int bits) {
  if (Is(compression, "NONE") || Is(compression, "twos"))
    return IntegerEncoding(sampleBytes, true, false);
  // "sowt" is "twos" backwards: the same integer samples in little-endian order.
  if (Is(compression, "sowt")) return IntegerEncoding(sampleBytes, false, false);
  if (Is(compression, "fl32") || Is(compression, "FL32")) {
    if (bits != 32) CannotPlay(std::to_string(bits) + "-bit floating-point samples");
    return SampleEncoding::F32BE;
  }
  std::string name(reinterpret_cast<const char*>(compression), 4);
  // The id comes straight from the file, so unprintable bytes are replaced to keep the message
  // readable.
  for (char& c : name)
    if (!std::isprint(static_cast<unsigned char>(c))) c = '?';
  CannotPlay("it is compressed ('" + name + "')");
}

SoundFormat ParseAiff(const Reader& file, const unsigned char* head, SoundData& data) {
  const std::uint64_t formEnd = 8 + std::uint64_t{Be32(head + 4)};
  const bool compressedForm = Is(head + 8, "AIFC");
  bool haveCommon = false, haveSound = false;
  std::uint64_t frames = 0;
  SoundFormat format;
  WalkChunks(file, formEnd, "SSND", Be32, [&](const Chunk& chunk) {
    if (Is(chunk.id, "COMM")) {
      unsigned char common[22] = {};
      // The compressed form adds a four-byte compression id after the 18 bytes common to both;
      // plain AIFF has none and is handled as "NONE" below.
      const std::uint32_t wanted = compressedForm ? 22 : 18;
      if (chunk.size < wanted)
        Refuse("is damaged: its header does not say how its sound is stored");
      if (!file.Read(chunk.body, common, wanted)) HeaderCutShort();
      const int channels = static_cast<int>(Be16(common));
      frames = Be32(common + 2);
      const int bits = static_cast<int>(Be16(common + 6));
      const double rate = Extended(common + 8);
      CheckChannelsAndRate(channels, rate);
      if (bits < 1 || bits > 32) CannotPlay(std::to_string(bits) + "-bit samples");
      static const unsigned char kUncompressed[] = {'N', 'O', 'N', 'E'};
      const unsigned char* compression = compressedForm ? common + 18 : kUncompressed;
      // Samples take up whole bytes, so the bits are rounded up: 12 bits need 2 bytes, 24 bits
      // need 3.
      format.encoding = AiffEncoding(compression, (bits + 7) / 8, bits);
      format.channels = channels;
      format.rate = static_cast<int>(std::lround(rate));
      haveCommon = true;
    } else if (Is(chunk.id, "SSND")) {
      unsigned char sound[8];
      if (chunk.size < 8) Refuse("is damaged: its sound data cannot be found");
      if (!file.Read(chunk.body, sound, sizeof sound)) HeaderCutShort();
      // The body opens with two 4-byte fields, the first being an offset to the first frame. With
      // the body at 46 and an offset of 0, the sound starts at 54.
      data.offset = chunk.body + 8 + Be32(sound);
      data.containerEnd = std::min(formEnd, chunk.body + chunk.size);
      haveSound = true;
    }
    return haveCommon && haveSound;
  });
  if (!haveCommon) Refuse("is damaged: its header does not say how its sound is stored");
  if (!haveSound) Refuse("holds no sound");
  // Worked out after the walk because the sound chunk may precede the common one. The length comes
  // from the declared frame count, which CheckData then compares with the container and the file.
  data.bytes = frames * static_cast<std::uint64_t>(format.FrameBytes());
  return format;
}

}  // namespace

int SoundFormat::SampleBytes() const {
  switch (encoding) {
    case SampleEncoding::U8:
    case SampleEncoding::S8:
      return 1;
    case SampleEncoding::S16LE:
    case SampleEncoding::S16BE:
      return 2;
    case SampleEncoding::S24LE:
    case SampleEncoding::S24BE:
      return 3;
    case SampleEncoding::S32LE:
    case SampleEncoding::S32BE:
    case SampleEncoding::F32LE:
    case SampleEncoding::F32BE:
      return 4;
  }
  // Reached only by a value outside the enumeration; returning 1 keeps the frame size from
  // becoming zero, by which other code divides.
  return 1;
}

SoundFile::SoundFile(const std::string& fileName) : name_(fileName) {
  try {
    // The name is judged first, so a wrong extension is refused without touching the disk.
    const Container named = ContainerByName(fileName);
    // A named pipe or a device is refused before it is opened, and opening never waits, so
    // nothing can block start-up; the second look catches a file swapped in between.
    RequireRegular(os::KindAt(fileName));
    file_ = os::File(fileName, os::File::Mode::Read);
    if (!file_.IsOpen()) RefuseSystemError();
    RequireRegular(file_.Kind());
    const std::optional<std::uint64_t> size = file_.Size();
    if (!size) RefuseSystemError();
    if (*size == 0) Refuse("is empty");

    const Reader file(file_, *size);
    unsigned char head[12] = {};
    const std::size_t headBytes = std::min<std::uint64_t>(sizeof head, file.Size());
    file.Read(0, head, headBytes);
    const std::string kind = KindOfContents(head, headBytes);
    if (kind.empty()) {
      // Fewer than 12 bytes cannot show the second id, so a file that begins as its name promises
      // is called cut short and not foreign.
      const bool startsAsNamed =
          headBytes >= 4 && (named == Container::Wave ? Is(head, "RIFF") : Is(head, "FORM"));
      if (startsAsNamed && headBytes < 12) HeaderCutShort();
      Refuse(std::string("is not a sound file (its name says ") + NameOf(named) + ")");
    }
    if (kind != NameOf(named))
      Refuse("is " + WithArticle(kind) + " file, but its name says " + NameOf(named));

    SoundData data;
    format_ = named == Container::Wave ? ParseWave(file, head, data) : ParseAiff(file, head, data);
    frames_ = CheckData(data, format_, file);
    dataOffset_ = data.offset;
  } catch (const Refused& refused) {
    file_ = os::File();
    throw std::runtime_error("the sound file \"" + fileName + "\" " + refused.reason);
  }
}

// Returns how many whole frames were put into out, which must have room for count of them. A start
// at or past the end gives 0, and a count running over the end is shortened to what is left.
std::size_t SoundFile::ReadFrames(std::uint64_t first, std::size_t count, void* out) const {
  if (!file_.IsOpen() || first >= frames_) return 0;
  count = static_cast<std::size_t>(std::min<std::uint64_t>(count, frames_ - first));
  const auto frameBytes = static_cast<std::size_t>(format_.FrameBytes());
  auto* to = static_cast<unsigned char*>(out);
  std::size_t done = 0;
  const std::size_t wanted = count * frameBytes;
  const std::uint64_t offset = dataOffset_ + first * frameBytes;
  while (done < wanted) {
    const std::optional<std::size_t> got = file_.ReadAt(offset + done, to + done, wanted - done);
    // A failed read and an early end both just stop the loop; the caller learns of either by the
    // lower count, not by an exception.
    if (!got || *got == 0) break;
    done += *got;
  }
  // A frame that arrived in part is not counted, though its first bytes may already lie in out.
  return done / frameBytes;
}

}  // namespace talvek::sound
