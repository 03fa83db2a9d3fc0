// The documents that tell a player the controls (the README's table, the manual page's CONTROLS
// and the AppStream description) against the bindings' own table: every action has one entry
// in each, by its name as a player says it, and that entry names every default key and button
// of the action, so that none of them can lag behind the game.

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/settings/bindings.h"
#include "platform/settings/key_names.h"

namespace talvek::platform {
namespace {

std::string Read(const std::string& path) {
  std::ifstream in(std::string(TALVEK_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The text between the first line that starts with `from` and the next that starts with `to`.
std::string Section(const std::string& text, const std::string& from, const std::string& to) {
  const std::size_t start = text.find("\n" + from);
  if (start == std::string::npos) return {};
  const std::size_t end = text.find("\n" + to, start + from.size() + 1);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The README's controls: the rows of the table under "## Controls".
std::vector<std::string> ReadmeEntries() {
  std::vector<std::string> rows;
  for (const std::string& line : Lines(Section(Read("README.md"), "## Controls", "## ")))
    if (line.rfind("|", 0) == 0 && line.find("---") == std::string::npos) rows.push_back(line);
  return rows;
}

// The manual page's: each tagged paragraph (.TP) of its CONTROLS section, tag and text, without
// the font macros, their quotes and the escapes of minus signs.
std::vector<std::string> ManEntries() {
  std::vector<std::string> entries;
  for (std::string line : Lines(Section(Read("data/talvek.6.in"), ".SH CONTROLS", ".SH "))) {
    if (line == ".TP") {
      entries.emplace_back();
      continue;
    }
    if (line.rfind(".SS", 0) == 0 || line.rfind(".PP", 0) == 0) {
      entries.emplace_back();
      continue;
    }
    line = std::regex_replace(line, std::regex(R"(^\.(B|I|R|BR|RB|BI|IB|IR|RI) )"), "");
    line = std::regex_replace(line, std::regex(R"(\\-)"), "-");
    line = std::regex_replace(line, std::regex("\""), "");
    if (!entries.empty()) entries.back() += " " + line;
  }
  return entries;
}

// The AppStream description's: every item of its lists, releases aside.
std::vector<std::string> AppStreamEntries() {
  const std::string text = Read("data/talvek.metainfo.xml.in");
  const std::size_t end = text.find("</description>");
  const std::string description = text.substr(0, end);
  std::vector<std::string> items;
  const std::regex item(R"(<li>([\s\S]*?)</li>)");
  for (auto it = std::sregex_iterator(description.begin(), description.end(), item);
       it != std::sregex_iterator(); ++it)
    items.push_back((*it)[1]);
  return items;
}

// Whether the text holds the name as a whole word (or words): "F1" is not in "F11", nor "A" in
// "Away".
bool Names(const std::string& text, const std::string& name) {
  const auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
    const bool before = at == 0 || !word(text[at - 1]);
    const std::size_t after = at + name.size();
    if (before && (after == text.size() || !word(text[after]))) return true;
  }
  return false;
}

// What an action's entry must name: its label, each of its default keys and buttons, and for
// the way back to the title the controller's chord of speed and pause.
std::vector<std::string> WhatToName(Action action) {
  const Bindings defaults = Bindings::Defaults();
  std::vector<std::string> names{std::string(ActionLabel(action))};
  for (int key : defaults.keys[Index(action)]) names.push_back(SpokenKeyName(key));
  for (int button : defaults.buttons[Index(action)]) names.push_back(SpokenButtonName(button));
  if (action == Action::Leave)
    for (Action half : {Action::Speed, Action::Pause})
      for (int button : defaults.buttons[Index(half)]) names.push_back(SpokenButtonName(button));
  return names;
}

TEST(Documents, NameEveryActionWithItsDefaultKeysAndButtons) {
  struct Document {
    const char* name;
    std::vector<std::string> entries;
  };
  const Document documents[] = {{"README.md", ReadmeEntries()},
                                {"data/talvek.6.in", ManEntries()},
                                {"data/talvek.metainfo.xml.in", AppStreamEntries()}};
  for (const Document& document : documents) {
    ASSERT_FALSE(document.entries.empty()) << document.name << ": no controls found";
    for (std::size_t i = 0; i < kActionCount; ++i) {
      const Action action = ActionAt(i);
      const std::vector<std::string> names = WhatToName(action);
      std::vector<const std::string*> entries;
      for (const std::string& entry : document.entries)
        if (Names(entry, names.front())) entries.push_back(&entry);
      ASSERT_EQ(entries.size(), 1u) << document.name << ": entries for \"" << names.front() << "\"";
      for (const std::string& name : names)
        EXPECT_TRUE(Names(*entries.front(), name))
            << document.name << ": \"" << names.front() << "\" does not name " << name << " in "
            << *entries.front();
    }
  }
}

// The check reads what it must: an entry that lacks a key is caught.
TEST(Documents, AnEntryWithoutOneOfItsKeysIsCaught) {
  EXPECT_TRUE(Names("| Minus, Keypad minus | | Effects quieter |", "Keypad minus"));
  EXPECT_FALSE(Names("| F11 | | Full screen or a window |", "F1"));
  EXPECT_FALSE(Names("| Away | | Move on |", "A"));
  EXPECT_TRUE(Names("A, Start", "A"));
}

}  // namespace
}  // namespace talvek::platform
