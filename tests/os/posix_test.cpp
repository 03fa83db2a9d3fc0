#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/os/posix/xdg.h"

namespace talvek::os {
namespace {

namespace fs = std::filesystem;

TEST(XdgFolder, ComesFromTheVariableElseTheHome) {
  struct Case {
    std::optional<std::string> xdg, home;
    std::optional<fs::path> folder;
  };
  const Case cases[] = {
      {"/x/cfg", "/home/p", "/x/cfg/talvek"},
      {std::nullopt, "/home/p", "/home/p/.config/talvek"},
      {"", "/home/p", "/home/p/.config/talvek"},
      // A relative XDG variable is not valid and is ignored, as is a relative home.
      {"cfg", "/home/p", "/home/p/.config/talvek"},
      {std::nullopt, "home/p", std::nullopt},
      {std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(XdgFolder(c.xdg, c.home, ".config"), c.folder)
        << c.xdg.value_or("(unset)") << " " << c.home.value_or("(unset)");
}

}  // namespace
}  // namespace talvek::os
