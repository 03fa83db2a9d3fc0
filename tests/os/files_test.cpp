/*
 * Exercises the file layer on real files: bounded and positional reads, atomic writes, renames
 * that replace, and locks. Every test gets a fresh folder from the fixture, so it can count the
 * entries there and reuse plain names. Put and Get go through standard streams, which lets a test
 * prepare or check a file without relying on the code it is testing. Names outside ASCII pass
 * through PathFromUtf8, so the paths are tested along with the contents.
 */
#include "platform/os/files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/os/paths.h"

namespace talvek::os {
namespace {

namespace fs = std::filesystem;

// A folder of the test's own, with a name no system code page holds, removed afterwards.
class FilesTest : public ::testing::Test {
 protected:
  FilesTest() {
    // The clock's count keeps the folders of different tests and runs apart.
    const std::string unique =
        std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    folder_ = fs::temp_directory_path() / PathFromUtf8("файлы-" + unique);
    fs::create_directories(folder_);
  }
  // Runs after the test body's own File and FileLock objects are gone; Windows may refuse to
  // remove a file that is still open.
  ~FilesTest() override { fs::remove_all(folder_); }

  fs::path At(const char* name) const { return folder_ / PathFromUtf8(name); }
  static void Put(const fs::path& path, const std::string& bytes) {
    // The stream is a temporary, closed at the end of this statement, so the bytes can be read
    // back as soon as Put returns. Binary mode keeps Windows from turning \n into \r\n.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Get(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string, not an error.
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path folder_;
};

TEST_F(FilesTest, ASmallFileIsToldApartFromWhatIsNotOne) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    SmallFile::Status status;
    std::string text;
  };
  const std::string ends = "line\r\nend\n\x1a\0bytes";
  const Case cases[] = {
      {"missing", [](const fs::path&) {}, SmallFile::Status::Missing, ""},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, SmallFile::Status::Folder,
       ""},
      {"bytes as they are", [&](const fs::path& p) { Put(p, ends); }, SmallFile::Status::Read,
       ends},
      {"at the limit", [](const fs::path& p) { Put(p, std::string(16, 'x')); },
       SmallFile::Status::Read, std::string(16, 'x')},
      {"past the limit", [](const fs::path& p) { Put(p, std::string(5000, 'x')); },
       SmallFile::Status::TooLarge, std::string(17, 'x')},
  };
  for (const Case& c : cases) {
    // The case's name is also its file's name, so names must differ and be valid in a path.
    const fs::path path = At(c.name);
    c.make(path);
    // With a limit of 16, a file of 16 bytes is Read and one of 5000 is TooLarge. The text then
    // holds 17 bytes: one past the limit is enough to tell, and the rest is not returned.
    const SmallFile file = ReadSmallFile(path, 16);
    EXPECT_EQ(file.status, c.status) << c.name;
    EXPECT_EQ(file.text, c.text) << c.name;
  }
}

TEST_F(FilesTest, AFileIsReadAndWrittenInBinaryAtAnyOffset) {
  const fs::path path = At("данные.bin");
  File out(path, File::Mode::Replace);
  ASSERT_TRUE(out.IsOpen()) << LastError();
  ASSERT_TRUE(out.Write("ab\ncd\r\nefgh", 11));
  // Cuts after "ab\ncd\r\n" and must also bring the write position back to 7. Left at 11, it would
  // put XY after a gap and make the file 13 bytes long instead of 9.
  ASSERT_TRUE(out.Truncate(7));
  ASSERT_TRUE(out.Write("XY", 2));
  ASSERT_TRUE(out.Sync());
  ASSERT_TRUE(out.Close());

  File in(path, File::Mode::Read);
  ASSERT_TRUE(in.IsOpen()) << LastError();
  EXPECT_EQ(in.Kind(), FileKind::Regular);
  EXPECT_EQ(in.Size(), 9u);
  char middle[4] = {};
  EXPECT_EQ(in.ReadAt(3, middle, 4), 4u);
  EXPECT_EQ(std::string(middle, 4), "cd\r\n");
  char all[16] = {};
  EXPECT_EQ(in.Read(all, sizeof all), 9u);  // the positional read left the position alone
  EXPECT_EQ(std::string(all, 9), "ab\ncd\r\nXY");
  EXPECT_EQ(in.Read(all, sizeof all), 0u);

  EXPECT_FALSE(File(At("nothing"), File::Mode::Read).IsOpen());
  // Asks about the latest failure, so it must directly follow the failed open. The File above is
  // already destroyed here, and its destructor must not disturb that error.
  EXPECT_TRUE(LastWasMissing());
  EXPECT_EQ(KindAt(folder_), FileKind::Folder);
  EXPECT_EQ(KindAt(At("nothing")), std::nullopt);
}

TEST_F(FilesTest, AnAtomicWriteReplacesTheFileWholeOrNotAtAll) {
  const fs::path target = At("настройки.toml");
  Put(target, "old");
  // The parts are joined in order, 5 and 4 bytes. The explicit length is needed because the second
  // part starts with a zero byte, which would otherwise end it at once.
  WriteFileAtomically(target, {"new\r\n", std::string_view("\0two", 4)});
  EXPECT_EQ(Get(target), std::string("new\r\n\0two", 9));

  // A failure before the rename leaves the old file, and no temporary file beside it.
  EXPECT_THROW(WriteFileAtomically(target, {"lost"}, [] { throw std::runtime_error("stop"); }),
               std::runtime_error);
  EXPECT_EQ(Get(target), std::string("new\r\n\0two", 9));
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_)) ++entries;
  // The target alone.
  EXPECT_EQ(entries, 1);

  // A folder that is not there is named in the error.
  try {
    WriteFileAtomically(At("missing/file"), {"x"});
    ADD_FAILURE() << "wrote into a missing folder";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("missing"), std::string::npos) << e.what();
  }
}

TEST_F(FilesTest, ARenameReplacesWhatIsThere) {
  Put(At("a"), "first");
  Put(At("b"), "second");
  ASSERT_TRUE(RenameReplacing(At("a"), At("b"))) << LastError();
  EXPECT_FALSE(fs::exists(At("a")));
  EXPECT_EQ(Get(At("b")), "first");
  // The first rename took the source away, so a second has nothing to move.
  EXPECT_FALSE(RenameReplacing(At("a"), At("b")));
}

// The second lock waits until the first is let go: what the first holder wrote under it is
// there when the second gets it.
TEST_F(FilesTest, ALockIsHeldByOneAtATime) {
  const fs::path lock = At("таблица.lock");
  const fs::path log = At("log");
  std::atomic<bool> firstHeld = false;
  std::thread first([&] {
    FileLock held(lock);
    firstHeld = true;
    // Gives the main thread time to reach its own lock while this one is held. If the lock did not
    // exclude it, it would read the log before the line below writes it, and get an empty string.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Put(log, "first");
  });
  while (!firstHeld) std::this_thread::yield();
  {
    // Both holders are in one process, so the lock must work between threads too; POSIX fcntl
    // record locks, which belong to the process, would not block here.
    FileLock second(lock);
    EXPECT_EQ(Get(log), "first");
  }
  first.join();
  // The lock file is created when absent, as it was above, but its folder is not.
  EXPECT_THROW(FileLock(At("missing/lock")), std::runtime_error);
}

}  // namespace
}  // namespace talvek::os
