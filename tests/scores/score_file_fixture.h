/*
 * Gives each ScoreFile test a folder of its own under the system's temporary path, named from a
 * clock reading and deleted when the test ends, with helpers that build a run and move bytes to
 * and from disk without newline translation.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "scores/score_file.h"

// A fresh data folder for each test, and the files of it read and written as they are.
namespace talvek::scores {

namespace fs = std::filesystem;

inline std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void Write(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline Entry ARun(std::int32_t score, int run = 1) {
  Entry e;
  e.score = score;
  e.level = 2;
  e.date = "2027-01-03T18:29:10Z";
  e.run = run;
  return e;
}

class ScoreFileTest : public ::testing::Test {
 protected:
  ScoreFileTest()
      : folder_(fs::temp_directory_path() /
                ("scores_test_" +
                 std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()))) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  ~ScoreFileTest() override { fs::remove_all(folder_); }

  // Must stay declared before file_: members are initialised in this order, and file_ is built
  // from this path.
  fs::path folder_;
  ScoreFile file_{folder_};
};

}  // namespace talvek::scores
