/*
 * Checks how the folder holding the game's data is chosen and entered. The first two tests pass
 * ChooseDataDir explicit places and compare the path it returns, so they touch neither the
 * environment nor the working directory. The last goes through EnterDataDir, which acts on the
 * real process, and therefore has to restore what it changes. The fixture gives each test its own
 * folder tree, where placing kFirstFile in a folder marks it as holding the data.
 */
#include "app/data_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/os/folders.h"
#include "platform/os/paths.h"
#include "platform/os/process.h"

namespace talvek::app {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFirstFile = "talvektitle2.WAV";

// A scratch tree laid out as a user's machine may be: a working directory, a folder of one's
// own, and an install prefix with bin/ and share/talvek/.
class DataDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep test runs going on at the same time out of each other's
    // trees.
    root_ = fs::temp_directory_path() /
            ("talvek_data_dir_" + std::to_string(os::ProcessId()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a tree left by an interrupted run could still be here.
    fs::remove_all(root_);
    for (const char* folder : {"work", "mine", "prefix/bin", "prefix/share/talvek"})
      fs::create_directories(root_ / folder);
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path At(const std::string& relative) const { return root_ / relative; }
  // The folder must already exist: ofstream creates the file but no folders, and reports nothing
  // here if it fails.
  void Put(const std::string& folder) const { std::ofstream(At(folder) / kFirstFile) << "RIFF"; }

  fs::path root_;
};

TEST_F(DataDirTest, ChoosesInOrderOfPreference) {
  struct Case {
    const char* what;
    std::vector<std::string> holding;  // folders that hold the first file
    bool environment;                  // TALVEK_DATA_DIR names mine/
    bool executable;                   // the executable is prefix/bin/talvek
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"the working directory first", {"work", "mine", "prefix/share/talvek"}, true, true, "work"},
      {"then the environment's folder", {"prefix/share/talvek"}, true, true, "mine"},
      {"which is taken even without the file", {}, true, true, "mine"},
      {"then the installed share/talvek",
       {"prefix/share/talvek", "prefix/bin"},
       false,
       true,
       "prefix/share/talvek"},
      {"then the executable's folder", {"prefix/bin"}, false, true, "prefix/bin"},
      {"which is the last resort", {}, false, true, "prefix/bin"},
      {"without an executable the working directory stays", {}, false, false, "work"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one tree. Without this, the file the first case puts in work/ would make
    // work/ win in every later case.
    for (const char* folder : {"work", "mine", "prefix/bin", "prefix/share/talvek"})
      fs::remove(At(folder) / kFirstFile);
    for (const std::string& folder : c.holding) Put(folder);
    DataDirPlaces places{At("work"), std::nullopt, std::nullopt};
    if (c.environment) places.fromEnvironment = At("mine");
    if (c.executable) places.executableFolder = At("prefix/bin");
    // Paths compare by their elements, not by what is on disk, so prefix/bin/../share/talvek would
    // not equal prefix/share/talvek: the result must come back normalized.
    EXPECT_EQ(ChooseDataDir(places, kFirstFile, "../share/talvek"), At(c.expected));
  }
}

TEST_F(DataDirTest, InstalledDataFollowsTheExecutableWhenMoved) {
  fs::rename(At("prefix"), At("moved"));
  Put("moved/share/talvek");
  const DataDirPlaces places{At("work"), std::nullopt, At("moved/bin")};
  EXPECT_EQ(ChooseDataDir(places, kFirstFile, "../share/talvek"), At("moved/share/talvek"));
  // A packager's layout, such as games/ beside share/games/talvek.
  fs::create_directories(At("moved/games"));
  fs::create_directories(At("moved/share/games/talvek"));
  Put("moved/share/games/talvek");
  const DataDirPlaces games{At("work"), std::nullopt, At("moved/games")};
  EXPECT_EQ(ChooseDataDir(games, kFirstFile, "../share/games/talvek"),
            At("moved/share/games/talvek"));
}

// The real process: the environment's folder becomes the working directory, and a folder that
// cannot be entered is named in the error.
TEST_F(DataDirTest, EntersTheFolderTheEnvironmentNames) {
  const fs::path before = fs::current_path();
  // No folder holds this name, so the working directory cannot win and the environment's folder
  // decides.
  const std::string probe = "no_such_file_here.wav";
  os::SetEnvironment("TALVEK_DATA_DIR", os::Utf8(At("mine")));
  EnterDataDir(probe);
  // Compares the folders themselves, as current_path may spell the same one differently, for
  // example with symbolic links resolved.
  EXPECT_TRUE(fs::equivalent(fs::current_path(), At("mine")));
  // Some systems refuse to remove a process's working directory, which TearDown would otherwise
  // attempt.
  fs::current_path(before);

  os::SetEnvironment("TALVEK_DATA_DIR", os::Utf8(At("missing")));
  try {
    EnterDataDir(probe);
    ADD_FAILURE() << "entered a folder that does not exist";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(os::Utf8(At("missing"))), std::string::npos) << e.what();
  }
  // A failed entry must leave the working directory as it was.
  EXPECT_TRUE(fs::equivalent(fs::current_path(), before));
  os::SetEnvironment("TALVEK_DATA_DIR", std::nullopt);
}

}  // namespace
}  // namespace talvek::app
