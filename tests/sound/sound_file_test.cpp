// Sound files are taken only when they are what their names say and whole; every other file is
// refused with its name and a reason a player understands. What is taken decodes exactly as
// libsndfile, an independent reader, reads it.

#include "sound/sound_file.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "sdl/audio/sound_decoder.h"
#include "tests/sound/sound_fixture.h"

namespace talvek::sound {
namespace {

using sound_test::ReadBytes;
using sound_test::ScratchFolder;
using sound_test::WriteBytes;
using sound_test::WriteSound;

// Without an endianness flag libsndfile writes WAVE little-endian and AIFF big-endian, which is
// why the edits below patch the first with PutLe32 and the second with PutBe32.
constexpr int kWave16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
constexpr int kAiff16 = SF_FORMAT_AIFF | SF_FORMAT_PCM_16;
// In 16-bit stereo this makes 22050 * 4 = 88200 bytes of sound data, the 88 kB named in two
// reasons of kFaults, so another length changes those strings too.
constexpr std::size_t kFrames = 22050;  // half a second; even, so a half is whole frames

// Gives the offset of the first letter of the first match, so callers add the distance to the
// field they want. A missing id throws instead of returning npos, which would wrap round once an
// offset is added.
std::size_t Find(const std::string& bytes, const char* id) {
  const std::size_t at = bytes.find(id);
  if (at == std::string::npos) throw std::logic_error(std::string("no ") + id + " chunk");
  return at;
}

// Overwrites four bytes in place, lowest first, and leaves the length alone: 0x7FFFFFF0 becomes F0
// FF FF 7F. All four positions must already exist.
void PutLe32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}
// The same with the highest byte first, as AIFF stores its numbers: 1 << 29 becomes 20 00 00 00.
void PutBe32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

// A file of `format`, changed by `edit` before it is written under `path`.
void WriteEdited(const std::string& path, int format,
                 const std::function<void(std::string&)>& edit) {
  // libsndfile writes to a path, not to a string, so the sound goes through a file beside the
  // target, which is removed again to leave only `path` in the folder.
  const std::string plain = path + ".plain";
  WriteSound(plain, format, kFrames);
  std::string bytes = ReadBytes(plain);
  std::filesystem::remove(plain);
  // Nothing recomputes the header after the edit. A shortened file therefore still declares its
  // full length, which is what the cut-short cases need.
  edit(bytes);
  WriteBytes(path, bytes);
}

// Keeps the headers and `keep` of every `of` bytes of the sound data.
std::function<void(std::string&)> KeepData(const char* chunk, std::size_t headerBytes,
                                           std::size_t keep, std::size_t of) {
  // Captures by value because the function runs long after KeepData has returned. `chunk` is
  // copied as a pointer only, so it must point to something lasting, such as a string literal.
  return [=](std::string& bytes) {
    // `headerBytes` counts from the chunk id: 8 for "data" (id and size), 16 for "SSND" (id, size,
    // offset and block size).
    const std::size_t data = Find(bytes, chunk) + headerBytes;
    // Multiplies before dividing, since keep / of alone would be 0 in whole numbers. Half of 88200
    // bytes keeps 44100, or 11025 whole frames; 0 of 1 keeps the headers alone.
    bytes.resize(data + (bytes.size() - data) * keep / of);
  };
}

// One way for a file to be refused. The ending of `fileName` is part of the case, as several
// faults are a mismatch between the name and the content.
struct Fault {
  const char* name;
  const char* fileName;
  std::function<void(const std::string& path)> make;  // leaves nothing for a missing file
  // The exact end of the message, after the quoted path; the test compares the whole text, so any
  // change of wording in SoundFile must be repeated here.
  const char* reason;
};

// Each row becomes a test of its own. The pipe and the device need refusing before they are read:
// opening a pipe that has no writer normally blocks, and /dev/zero never ends, so a reader that
// merely tried would hang the test.
const Fault kFaults[] = {
    {"Missing", "tone.wav", [](const std::string&) {}, "is missing"},
    {"Empty", "tone.aif", [](const std::string& p) { WriteBytes(p, ""); }, "is empty"},
    {"GarbageUnderAWaveName", "tone.wav",
     [](const std::string& p) { WriteBytes(p, "plain text, and no sound at all in it"); },
     "is not a sound file (its name says WAVE)"},
    {"GarbageUnderAnAiffName", "tone.aif",
     [](const std::string& p) { WriteBytes(p, std::string(4096, '\x5a')); },
     "is not a sound file (its name says AIFF)"},
    {"HeaderCutShort", "tone.wav",
     [](const std::string& p) { WriteEdited(p, kWave16, [](std::string& b) { b.resize(20); }); },
     "is cut short: the file ends inside its header"},
    {"WaveOfHalfItsLength", "tone.wav",
     [](const std::string& p) { WriteEdited(p, kWave16, KeepData("data", 8, 1, 2)); },
     "is cut short: 50 % of its sound data is missing"},
    {"AiffOfHalfItsLength", "tone.aif",
     [](const std::string& p) { WriteEdited(p, kAiff16, KeepData("SSND", 16, 1, 2)); },
     "is cut short: 50 % of its sound data is missing"},
    {"WaveWithItsSoundDataGone", "tone.wav",
     [](const std::string& p) { WriteEdited(p, kWave16, KeepData("data", 8, 0, 1)); },
     "is cut short: all of its sound data is missing"},
    {"AiffUnderAWaveName", "tone.wav",
     [](const std::string& p) { WriteSound(p, kAiff16, kFrames); },
     "is an AIFF file, but its name says WAVE"},
    {"WaveUnderAnAiffName", "tone.aif",
     [](const std::string& p) { WriteSound(p, kWave16, kFrames); },
     "is a WAVE file, but its name says AIFF"},
    {"OggUnderAWaveName", "tone.wav",
     [](const std::string& p) { WriteSound(p, SF_FORMAT_OGG | SF_FORMAT_VORBIS, kFrames); },
     "is an Ogg file, but its name says WAVE"},
    {"FlacUnderAnAiffName", "tone.aif",
     [](const std::string& p) { WriteSound(p, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, kFrames); },
     "is a FLAC file, but its name says AIFF"},
    {"WaveClaimingTwoGigabytes", "tone.wav",
     [](const std::string& p) {
       // The size field follows the four letters of the id. 0x7FFFFFF0 is 2147483632 bytes, the
       // 2.1 GB of the reason, while the file keeps its real length.
       WriteEdited(p, kWave16, [](std::string& b) { PutLe32(b, Find(b, "data") + 4, 0x7FFFFFF0); });
     },
     "is damaged: its header claims 2.1 GB of sound data in a file of 88 kB"},
    {"AiffClaimingTwoGigabytes", "tone.aif",
     [](const std::string& p) {
       // After the id (4), the chunk size (4) and the channel count (2) comes the frame count. 1
       // << 29 frames of 4 bytes claim 2147483648 bytes, again 2.1 GB.
       WriteEdited(p, kAiff16, [](std::string& b) { PutBe32(b, Find(b, "COMM") + 10, 1u << 29); });
     },
     "is damaged: its header claims 2.1 GB of sound data in a file of 88 kB"},
    {"WaveWithNoChannels", "tone.wav",
     [](const std::string& p) {
       // The channel count lies after the id (4), the chunk size (4) and the format tag (2).
       // Clearing its low byte is enough, because the high byte of a count of 2 is already zero.
       WriteEdited(p, kWave16, [](std::string& b) { b[Find(b, "fmt ") + 10] = 0; });
     },
     "is damaged: its header gives no sound channels"},
    {"AiffWithNoSampleRate", "tone.aif",
     [](const std::string& p) {
       // The sample rate is a ten-byte extended float after the id (4), chunk size (4), channels
       // (2), frame count (4) and sample size (2), hence offset 16 and length 10.
       WriteEdited(p, kAiff16,
                   [](std::string& b) { std::memset(b.data() + Find(b, "COMM") + 16, 0, 10); });
     },
     "is damaged: its header gives no valid sample rate"},
    {"WaveWithoutSound", "tone.wav", [](const std::string& p) { WriteSound(p, kWave16, 0); },
     "holds no sound"},
    {"CompressedWave", "tone.wav",
     [](const std::string& p) { WriteSound(p, SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, kFrames); },
     "is in a sound format the game cannot play: it is compressed (IMA ADPCM)"},
    {"CompressedAiff", "tone.aif",
     [](const std::string& p) { WriteSound(p, SF_FORMAT_AIFF | SF_FORMAT_ULAW, kFrames); },
     "is in a sound format the game cannot play: it is compressed ('ulaw')"},
    {"WaveOfDoubles", "tone.wav",
     [](const std::string& p) { WriteSound(p, SF_FORMAT_WAV | SF_FORMAT_DOUBLE, kFrames); },
     "is in a sound format the game cannot play: 64-bit floating-point samples"},
    {"NamedPipe", "tone.wav", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
     "is not a regular file but a named pipe"},
    {"Folder", "tone.aif", [](const std::string& p) { std::filesystem::create_directory(p); },
     "is not a regular file but a folder"},
    {"LinkToADevice", "tone.wav",
     [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
     "is not a regular file but a device"},
    {"NameOfNoSoundKind", "tone.mp3", [](const std::string& p) { WriteSound(p, kWave16, kFrames); },
     "has a name that ends neither in .wav nor in .aif"},
};

// GoogleTest finds this by argument-dependent lookup and shows the name in its output; otherwise
// it would dump the raw bytes of the struct.
void PrintTo(const Fault& fault, std::ostream* out) {
  *out << fault.name;
}

class RefusedFile : public ::testing::TestWithParam<Fault> {};

TEST_P(RefusedFile, NamesTheFileAndTheReason) {
  const Fault& fault = GetParam();
  ScratchFolder scratch("talvek_sound_file_test");
  const std::string path = scratch.File(fault.fileName);
  // Runs outside the try block, so that an exception from preparing the file fails the test
  // instead of passing for a refusal.
  fault.make(path);
  try {
    // The constructor alone has to refuse the file; no frame is asked for.
    SoundFile file(path);
    FAIL() << "accepted " << path;
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()),
              "the sound file \"" + path + "\" " + std::string(fault.reason));
  }
}

// The generated names must be unique and hold only letters, digits and underscores, or GoogleTest
// rejects them; this binds the `name` of every row.
INSTANTIATE_TEST_SUITE_P(Faults, RefusedFile, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

struct Encoding {
  const char* name;
  const char* fileName;
  int format;
  const char* marker;  // bytes the file must hold, so the case tests the form it claims to
};

// "FL32" and "sowt" are the AIFF-C compression types for float and little-endian samples. Wave16
// is written as tone.WAV, so an ending in capitals has to be accepted as well.
const Encoding kEncodings[] = {
    {"WaveUnsigned8", "tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, "WAVE"},
    {"Wave16", "tone.WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16, "WAVE"},
    {"Wave24", "tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, "WAVE"},
    {"Wave32", "tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_32, "WAVE"},
    {"WaveFloat", "tone.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, "WAVE"},
    {"WaveExtensible24", "tone.wav", SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, "WAVE"},
    {"AiffSigned8", "tone.aif", SF_FORMAT_AIFF | SF_FORMAT_PCM_S8, "AIFF"},
    {"Aiff16", "tone.aif", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, "AIFF"},
    {"Aiff24", "tone.aif", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, "AIFF"},
    {"Aiff32", "tone.aif", SF_FORMAT_AIFF | SF_FORMAT_PCM_32, "AIFF"},
    {"AiffCFloat", "tone.aif", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, "FL32"},
    {"AiffCLittleEndian16", "tone.aif", SF_FORMAT_AIFF | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE,
     "sowt"},
};

void PrintTo(const Encoding& encoding, std::ostream* out) {
  *out << encoding.name;
}

// The parameterized cases register as Encodings/AcceptedFile, so the plain TESTs further down can
// use the same suite name without this fixture.
class AcceptedFile : public ::testing::TestWithParam<Encoding> {};

TEST_P(AcceptedFile, DecodesToTheSamplesLibsndfileReads) {
  const Encoding& encoding = GetParam();
  ScratchFolder scratch("talvek_sound_file_test_accepted");
  const std::string path = scratch.File(encoding.fileName);
  WriteSound(path, encoding.format, kFrames);
  ASSERT_NE(ReadBytes(path).find(encoding.marker), std::string::npos);

  // libsndfile wants the format field zero when it opens a file for reading, which the empty
  // braces ensure.
  SF_INFO info{};
  SNDFILE* reference = sf_open(path.c_str(), SFM_READ, &info);
  ASSERT_NE(reference, nullptr);
  std::vector<float> expected(2 * kFrames);
  // Counts frames, not samples, so a full count shows that the reference itself is whole before
  // anything is compared with it.
  ASSERT_EQ(sf_readf_float(reference, expected.data(), kFrames), sf_count_t{kFrames});
  sf_close(reference);

  const SoundFile file(path);
  EXPECT_EQ(file.Frames(), kFrames);
  // The mix format has the file's own rate and channel count, so no resampling blurs the
  // comparison sample by sample.
  const std::vector<unsigned char> bytes =
      sdl::DecodeWhole(file, sdl::MixFormat::Float32(2, 44100));
  // Must stop the test on a mismatch, because the copy below writes bytes.size() bytes into room
  // for exactly 2 * 22050 floats, or 176400 bytes.
  ASSERT_EQ(bytes.size(), 2 * kFrames * sizeof(float));
  std::vector<float> decoded(2 * kFrames);
  std::memcpy(decoded.data(), bytes.data(), bytes.size());
  // The tolerance is under a third of one 16-bit step (1 / 32768, about 3.1e-5), so a sample off
  // by a single step fails.
  for (std::size_t i = 0; i < decoded.size(); ++i)
    ASSERT_NEAR(decoded[i], expected[i], 1e-5) << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P(Encodings, AcceptedFile, ::testing::ValuesIn(kEncodings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AcceptedFile, MonoAtAnotherRateComesOutAsStereoAtTheMixersRate) {
  ScratchFolder scratch("talvek_sound_file_test_convert");
  const std::string path = scratch.File("mono.wav");
  WriteSound(path, kWave16, kFrames, 1, 22050);
  const SoundFile file(path);
  sdl::SoundDecoder decoder(file, sdl::MixFormat::Float32(2, 44100));
  // 22050 frames at 22050 Hz last one second, which is 44100 frames at the mixer's rate.
  EXPECT_EQ(decoder.ExpectedFrames(), 2 * kFrames);
  const std::vector<unsigned char> bytes =
      sdl::DecodeWhole(file, sdl::MixFormat::Float32(2, 44100));
  std::vector<float> decoded(bytes.size() / sizeof(float));
  std::memcpy(decoded.data(), bytes.data(), bytes.size());
  // Doubled once for the rate and once for the second side: 88200 floats.
  ASSERT_EQ(decoded.size(), 2 * 2 * kFrames);
  float peak = 0;
  for (std::size_t i = 0; i + 1 < decoded.size(); i += 2) {
    EXPECT_FLOAT_EQ(decoded[i], decoded[i + 1]) << "frame " << i / 2;
    peak = std::max(peak, std::abs(decoded[i]));
  }
  // WriteSound's default amplitude is 0.09. The margin allows for resampling but not for a level
  // halved to 0.045 or doubled to 0.18 on the way from mono to stereo.
  EXPECT_NEAR(peak, 0.09, 0.01);
}

TEST(AcceptedFile, ReadingStopsAtTheDeclaredSoundEvenWhenTheFileGoesOn) {
  ScratchFolder scratch("talvek_sound_file_test_trailer");
  const std::string path = scratch.File("tone.wav");
  WriteSound(path, kWave16, kFrames);
  // The header still declares 88200 bytes, so the added megabyte lies outside the sound and must
  // count neither as frames nor as damage.
  WriteBytes(path, ReadBytes(path) + std::string(1 << 20, '\x7f'));
  const SoundFile file(path);
  EXPECT_EQ(file.Frames(), kFrames);
  // Room for more frames than either call asks for, at 4 bytes each, so a reader that ran on past
  // the declared end would fail the count below without overrunning the buffer.
  std::vector<unsigned char> frames(4 * (kFrames + 1000));
  // Starts at frame 22040 and asks for 22050, of which 10 are left: a request across the end is
  // shortened, and one that starts at the end gives 0.
  EXPECT_EQ(file.ReadFrames(kFrames - 10, kFrames, frames.data()), 10u);
  EXPECT_EQ(file.ReadFrames(kFrames, 1, frames.data()), 0u);
}

}  // namespace
}  // namespace talvek::sound
