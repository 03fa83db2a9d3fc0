#include "platform/journal/journal_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/journal/journal_writer.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/os/process.h"

namespace talvek::platform::journal {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Integer division keeps the answer steady for 5 + key ticks, and the key is down for one such
// stretch in three. Key 0 is down for ticks 0 to 4, up for 5 to 14 and down again from 15; adding
// the key staggers the others. It depends on nothing else, so a test can ask it again for the
// expected state.
bool KeyHeld(int tick, int key) {
  return (tick / (5 + key) + key) % 3 == 0;
}

class JournalFileTest : public ::testing::Test {
 protected:
  JournalFileTest()
      : dir_(fs::temp_directory_path() / ("journal_test_" + std::to_string(os::ProcessId()))) {
    fs::create_directories(dir_);
  }
  ~JournalFileTest() override { fs::remove_all(dir_); }

  // A recorded run of a few thousand ticks, with a commit per tick as the host makes them.
  fs::path RecordRun(const std::string& name, bool finish = true) {
    const fs::path path = dir_ / name;
    JournalWriter writer({"1.0", "abc123", {40, 70, false}});
    writer.RecordTo(path.string());
    // A player's hand: keys held for a while and let go, ticks a little late now and then.
    std::mt19937 hand(7);
    for (int tick = 0; tick < 3000; ++tick) {
      GameEvent timer;
      timer.form = 3;
      // The lateness stays below 900 microseconds, far less than the 30,000 between ticks, so
      // event times always rise.
      writer.Records().Event(timer, tick * 30'000LL + hand() % 900);
      writer.Commit();
      writer.Records().TimeOfDay(45'000'000 + tick * 30);
      for (int k = 0; k < 9; ++k) writer.Records().Key(static_cast<Key>(k), KeyHeld(tick, k));
    }
    // The end is a record of its own. The flush after it is needed in either case, as the last
    // tick's time and keys were added after the last commit.
    if (finish) writer.Records().End();
    writer.Flush();
    return path;
  }

  Journal Read(const fs::path& path) { return ReadJournal(path.string(), "1.0"); }
  std::vector<Record> Records(const fs::path& path) {
    JournalReader reader(path.string(), "1.0");
    std::vector<Record> records;
    while (const Record* r = reader.Next()) records.push_back(*r);
    return records;
  }

  fs::path dir_;
};

TEST_F(JournalFileTest, ARecordedRunReadsBackWhole) {
  const Journal journal = Read(RecordRun("run.tvj"));
  const std::vector<Record> records = Records(dir_ / "run.tvj");
  EXPECT_EQ(journal.header.gameVersion, "1.0");
  EXPECT_EQ(journal.header.buildId, "abc123");
  EXPECT_EQ(journal.header.sound, (SoundSettings{40, 70, false}));
  EXPECT_EQ(journal.recordCount, 3000u * 11 + 1);
  ASSERT_EQ(records.size(), 3000u * 11 + 1);
  EXPECT_TRUE(journal.Complete());
  const Record& lastTick = records[2999 * 11];
  EXPECT_EQ(lastTick.type, Record::Type::Event);
  EXPECT_GE(lastTick.timeUs, 2999 * 30'000LL);
  EXPECT_LT(lastTick.timeUs, 2999 * 30'000LL + 900);
  EXPECT_EQ(records[2999 * 11 + 1].value, 45'000'000 + 2999 * 30);
  for (int k = 0; k < 9; ++k) EXPECT_EQ(records[2999 * 11 + 2 + k].down, KeyHeld(2999, k));
}

TEST_F(JournalFileTest, ARunWithoutItsEndReadsButIsNotComplete) {
  const Journal journal = Read(RecordRun("crash.tvj", false));
  EXPECT_EQ(journal.recordCount, 3000u * 11);
  EXPECT_FALSE(journal.Complete());
}

TEST_F(JournalFileTest, DamagedJournalsAreRefusedWithTheirReason) {
  const fs::path good = RecordRun("good.tvj");
  const std::vector<std::uint8_t> bytes = ReadAll(good);
  const std::size_t header = JournalHeader{"1.0", "abc123", {40, 70, false}}.Encode().size();
  ASSERT_GT(bytes.size(), header + 100);

  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::string message;  // what the error must say after the file's name
  };
  std::vector<std::uint8_t> truncated(
      bytes.begin(), bytes.begin() + static_cast<long>((bytes.size() + header) / 2));
  std::vector<std::uint8_t> flipped = bytes;
  flipped[(bytes.size() + header) / 2] ^= 0x10;
  std::vector<std::uint8_t> otherVersion = JournalHeader{"0.9", "abc123", {40, 70, false}}.Encode();
  otherVersion.insert(otherVersion.end(), bytes.begin() + static_cast<long>(header), bytes.end());
  std::vector<std::uint8_t> otherFormat = bytes;
  otherFormat[8] = 7;
  std::vector<std::uint8_t> quieter = bytes;
  quieter[header - 4 - 3] = 0;  // the music volume, as a damaged byte would read
  const std::string text = "This is a text file.\n";
  const Case cases[] = {
      {"truncated", truncated, "is cut short at byte " + std::to_string(truncated.size())},
      {"a flipped byte in the middle", flipped, "is damaged at byte "},
      {"another game version", otherVersion, "was recorded by Talvek 0.9; this is Talvek 1.0"},
      {"another format", otherFormat,
       "is in journal format 7; this game reads format " + std::to_string(kFormatVersion)},
      {"a header byte changed", quieter, "is damaged: its header does not match its checksum"},
      {"empty", {}, "is empty: it is not a journal"},
      {"not a journal", {text.begin(), text.end()}, "is not a Talvek journal"},
      {"only a header", JournalHeader{"1.0", "x", {}}.Encode(), ""},
  };
  for (const Case& c : cases) {
    const fs::path path = dir_ / "damaged.tvj";
    WriteAll(path, c.bytes);
    if (c.message.empty()) {
      // A run that recorded nothing yet is a journal, an empty one.
      EXPECT_TRUE(Read(path).recordCount == 0) << c.name;
      continue;
    }
    try {
      Read(path);
      ADD_FAILURE() << c.name << ": read without an error";
    } catch (const std::runtime_error& e) {
      const std::string expected = "journal \"" + path.string() + "\" " + c.message;
      EXPECT_EQ(std::string(e.what()).substr(0, expected.size()), expected)
          << c.name << ": " << e.what();
    }
  }
  EXPECT_THROW(ReadJournal((dir_ / "missing.tvj").string(), "1.0"), std::runtime_error);
}

// What a crash leaves: the copy saved after a failed tick and the one a fatal signal writes
// both read back as the run so far.
TEST_F(JournalFileTest, CopiesSavedAfterAFailureReadBack) {
  JournalWriter writer({"1.0", "abc123", {}});
  for (int i = 0; i < 500; ++i) writer.Records().TimeOfDay(i);
  writer.Commit();
  const fs::path copy = dir_ / "copy.tvj";
  ASSERT_TRUE(writer.SaveCopy(copy.string()));
  EXPECT_EQ(Read(copy).recordCount, 500u);
  EXPECT_FALSE(fs::exists(copy.string() + ".part"));

  const fs::path fromSignal = dir_ / "signal.tvj";
  {
    os::File file(fromSignal, os::File::Mode::Replace);
    ASSERT_TRUE(file.IsOpen()) << os::LastError();
    writer.SaveFromSignal(file.Native());
  }
  EXPECT_EQ(Read(fromSignal).recordCount, 500u);
}

// A fixture is recorded faster than real time, so its frames must not follow the clock: the
// same records, committed at a different pace and with a flush at the same point, give the
// same bytes. A timed writer would cut its frames where the pauses fell.
TEST_F(JournalFileTest, FramesCutAtFlushesGiveTheSameBytesAtAnyPace) {
  const auto record = [&](const std::string& name, int pauseEvery) {
    const fs::path path = dir_ / name;
    {
      JournalWriter writer({"1.0", "abc123", {}}, JournalWriter::Frames::AtFlush);
      writer.RecordTo(path.string());
      for (int tick = 0; tick < 600; ++tick) {
        writer.Records().TimeOfDay(tick * 30);
        writer.Commit();
        if (tick % pauseEvery == 0) std::this_thread::sleep_for(std::chrono::milliseconds(150));
        if (tick == 300) writer.Flush();
      }
    }
    return ReadAll(path);
  };
  const std::vector<std::uint8_t> steady = record("steady.tvj", 1000);
  const std::vector<std::uint8_t> halting = record("halting.tvj", 150);
  EXPECT_EQ(steady, halting);
  EXPECT_EQ(Read(dir_ / "halting.tvj").recordCount, 600u);
}

// The failure is told in the system's own words, as a file opened there is refused.
TEST_F(JournalFileTest, RecordingToAFolderThatIsNotThereSaysSo) {
  const fs::path nowhere = dir_ / "no" / "such" / "run.tvj";
  ASSERT_FALSE(os::File(nowhere, os::File::Mode::Replace).IsOpen());
  const std::string reason = os::LastError();
  EXPECT_TRUE(os::LastWasMissing()) << reason;
  JournalWriter writer({"1.0", "abc123", {}});
  try {
    writer.RecordTo(os::Utf8(nowhere));
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(os::Utf8(nowhere)), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace talvek::platform::journal
