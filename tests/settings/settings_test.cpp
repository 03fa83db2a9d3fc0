/*
 * Checks how settings are parsed, written and kept, from the text format up to the store that
 * decides when a change goes to disk. Tests that need a file get a temporary folder, put a file or
 * an obstacle at the settings path, and read the result back through SettingsFile or straight from
 * disk. The store tests build their store with Store(), whose hook counts writes and whose
 * callback collects warnings. Loading happens as the store is built, so a broken file has to be in
 * place before that call. The tests of the bounds parse text directly.
 */
#include "platform/settings/settings.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/settings/key_names.h"
#include "platform/settings/settings_file.h"
#include "platform/settings/settings_store.h"

namespace talvek::platform {
namespace {

namespace fs = std::filesystem;

// The order of the names is kept, and it matters: bindings are compared as vectors, element by
// element.
std::vector<int> Keys(std::initializer_list<const char*> names) {
  std::vector<int> codes;
  for (const char* name : names) codes.push_back(KeyNamed(name).value());
  return codes;
}
std::vector<int> Buttons(std::initializer_list<const char*> names) {
  std::vector<int> codes;
  for (const char* name : names) codes.push_back(ButtonNamed(name).value());
  return codes;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// An ofstream doesn't create folders, so the parent is made first. A file already there is
// replaced whole.
void WriteRaw(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// A settings file in a folder of its own, removed afterwards.
class SettingsFileTest : public ::testing::Test {
 protected:
  SettingsFileTest() {
    // mkdtemp overwrites the six X's in place, so it needs a writable buffer of our own that ends
    // in a null.
    std::string dir = (fs::temp_directory_path() / "talvek-settings-XXXXXX").string();
    root_ = ::mkdtemp(dir.data());
    // The talvek folder isn't created here. A test starts with neither file nor folder, and the
    // first write has to make both.
    path_ = root_ / "talvek" / "settings.toml";
  }
  ~SettingsFileTest() override {
    // Errors go into a code because an exception leaving a destructor would end the whole test
    // program.
    std::error_code ignored;
    fs::permissions(root_, fs::perms::owner_all, ignored);
    fs::remove_all(root_, ignored);
  }

  // Lists the settings file too, in whatever order the system gives. Throws when the folder
  // doesn't exist, so call it only after something has been written.
  std::vector<fs::path> FilesBeside() const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(path_.parent_path()))
      files.push_back(entry.path());
    return files;
  }

  fs::path root_;
  fs::path path_;
};

Settings Unusual() {
  Settings s;
  s.sound.musicVolume = 30;
  s.sound.effectsVolume = 0;
  s.sound.battleMusic = false;
  s.windowMode = WindowMode::Windowed;
  s.bindings.keys[Index(Action::Guns)] = Keys({"Space", "\\"});
  s.bindings.keys[Index(Action::EffectsUp)] = Keys({"'"});
  // An action without keys must come back without keys, not with its default ones.
  s.bindings.keys[Index(Action::Music)] = {};
  s.bindings.buttons[Index(Action::Guns)] = Buttons({"leftshoulder"});
  s.bindings.buttons[Index(Action::Pause)] = Buttons({"start", "leftstick"});
  s.bindings.deadZone = 45;
  return s;
}

// Each set of settings goes through the text alone and then through the disk. The second one is
// written over the file of the first, so replacing an existing file is covered as well.
TEST_F(SettingsFileTest, SettingsComeBackAsTheyWereWritten) {
  for (const Settings& settings : {Settings{}, Unusual()}) {
    const ParsedSettings parsed = ParseSettings(FormatSettings(settings), "text");
    // The message is evaluated only when the expectation fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(parsed.warnings.empty()) << parsed.warnings.front();
    EXPECT_EQ(parsed.settings, settings) << FormatSettings(settings);

    SettingsFile file(path_);
    file.Write(FormatSettings(settings));
    const SettingsFile::Loaded loaded = file.Load();
    EXPECT_TRUE(loaded.present);
    EXPECT_TRUE(loaded.warnings.empty());
    EXPECT_EQ(loaded.settings, settings);
  }
  EXPECT_EQ(FilesBeside(), std::vector<fs::path>{path_});  // no temporary file left
}

// Not even the folder exists here. That the file is absent shows in present alone, not in a
// warning.
TEST_F(SettingsFileTest, AMissingFileGivesTheDefaultsSilently) {
  const SettingsFile::Loaded loaded = SettingsFile(path_).Load();
  EXPECT_FALSE(loaded.present);
  EXPECT_TRUE(loaded.warnings.empty());
  EXPECT_EQ(loaded.settings, Settings{});
}

struct BrokenCase {
  const char* name;
  const char* text;
  // The line the warning must name, counted from 1.
  int line;
  // Looked for anywhere in the warning, so a part of the sentence is enough.
  const char* problem;
  std::function<bool(const Settings&)> holds;  // what is right stays, what is wrong is default
};

// For the cases where the fault leaves nothing else in the file worth keeping.
bool IsDefault(const Settings& s) {
  return s == Settings{};
}

TEST_F(SettingsFileTest, EachProblemGivesOneWarningWithItsLineAndTheDefaultForWhatIsWrong) {
  const Bindings defaults = Bindings::Defaults();
  const auto keys = [](const Settings& s, Action a) { return s.bindings.keys[Index(a)]; };
  const std::vector<BrokenCase> cases = {
      {"not TOML", "[sound]\nmusic_volume = = 3\n", 2, "the default settings are used", IsDefault},
      {"an empty file", "", 1, "the file is empty", IsDefault},
      {"a volume of the wrong type", "[sound]\nmusic_volume = \"loud\"\neffects_volume = 40\n", 2,
       "sound.music_volume must be a whole number from 0 to 100",
       [](const Settings& s) { return s.sound.musicVolume == 100 && s.sound.effectsVolume == 40; }},
      {"a volume out of range", "[sound]\neffects_volume = 101\nmusic_volume = 20\n", 2,
       "sound.effects_volume must be",
       [](const Settings& s) { return s.sound.effectsVolume == 100 && s.sound.musicVolume == 20; }},
      {"a switch that is a number", "[sound]\nbattle_music = 1\n", 2,
       "battle_music must be true or false",
       [](const Settings& s) { return !s.sound.battleMusic; }},
      {"a value where a table belongs", "sound = 3\n", 1, "sound must be a table", IsDefault},
      {"an unknown window mode", "[display]\nwindow = \"tiny\"\n", 2, "display.window must be",
       [](const Settings& s) { return s.windowMode == WindowMode::Fullscreen; }},
      {"an unknown setting", "[sound]\nmusic_volume = 50\nloudness = 3\n", 3,
       "unknown setting 'sound.loudness'",
       [](const Settings& s) { return s.sound.musicVolume == 50; }},
      {"an unknown table", "\n[video]\nvsync = true\n", 2, "unknown setting 'video'", IsDefault},
      {"an unknown action", "[keys]\nfire = \"Space\"\n", 2, "unknown setting 'keys.fire'",
       IsDefault},
      {"not a key name", "[keys]\nguns = [\"Space\", \"Fnord\"]\n", 2, "'Fnord' is not a key name",
       [&](const Settings& s) {
         // One wrong name spoils the list: Space is a proper key, yet it isn't kept alone, and
         // guns gets all its default keys back.
         return keys(s, Action::Guns) == defaults.keys[Index(Action::Guns)];
       }},
      {"a number for a key", "[keys]\nguns = 5\n", 2, "keys.guns must be a key name or a list",
       IsDefault},
      {"a key bound twice", "[keys]\nguns = \"Space\"\nafterburner = [\"space\"]\n", 3,
       "key 'Space' is bound to guns already; afterburner keeps its default keys",
       [&](const Settings& s) {
         return keys(s, Action::Guns) == Keys({"Space"}) &&
                keys(s, Action::Afterburner) == defaults.keys[Index(Action::Afterburner)];
       }},
      {"a key that another action has by default", "[keys]\nguns = \"F3\"\n", 2,
       "key 'F3' is bound to afterburner by default already", IsDefault},
      {"a button bound twice", "[gamepad]\nspeed = \"leftshoulder\"\nguns = \"start\"\n", 3,
       "button 'start' is bound to pause by default already",
       [&](const Settings& s) {
         // Nothing in the file moves pause away from start, so guns can't have that button and
         // falls back to a. The valid change to speed, one line earlier, stands.
         return s.bindings.buttons[Index(Action::Guns)] == Buttons({"a"}) &&
                s.bindings.buttons[Index(Action::Speed)] == Buttons({"leftshoulder"}) &&
                s.bindings.buttons[Index(Action::Pause)] == Buttons({"start"});
       }},
      {"a key that moves on, for a command of every screen", "[keys]\nleave = \"Space\"\n", 2,
       "key 'Space' is bound to next by default already", IsDefault},
      {"a dead zone out of range", "[gamepad]\ndead_zone = 95\n", 2, "gamepad.dead_zone must be",
       IsDefault},
  };
  for (const BrokenCase& c : cases) {
    WriteRaw(path_, c.text);
    const SettingsFile::Loaded loaded = SettingsFile(path_).Load();
    // An ASSERT, because front() below needs an entry. A failure here also ends the loop, so the
    // cases after it don't run.
    ASSERT_EQ(loaded.warnings.size(), 1u)
        << c.name << ": " << ::testing::PrintToString(loaded.warnings);
    const std::string& warning = loaded.warnings.front();
    const std::string where = path_.string() + ":" + std::to_string(c.line) + ": ";
    EXPECT_EQ(warning.rfind(where, 0), 0u) << c.name << ": " << warning;
    EXPECT_NE(warning.find(c.problem), std::string::npos) << c.name << ": " << warning;
    EXPECT_TRUE(c.holds(loaded.settings)) << c.name;
  }
}

// Loads the file as an unprivileged user, in a child process when this one runs as root, who
// may read anything. Returns the warnings and whether the defaults came back.
std::pair<std::vector<std::string>, bool> LoadWithoutPrivileges(const fs::path& path) {
  if (::geteuid() != 0) {
    const SettingsFile::Loaded loaded = SettingsFile(path).Load();
    return {loaded.warnings, loaded.settings == Settings{}};
  }
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  // The child has its own copy of memory, so its answer can come back only through the pipe and
  // its exit status.
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    constexpr uid_t kNobody = 65534;
    // The group has to change first: once the user id is given up, the process no longer has the
    // right to change its group.
    if (::setresgid(kNobody, kNobody, kNobody) != 0 || ::setresuid(kNobody, kNobody, kNobody) != 0)
      ::_exit(2);
    const SettingsFile::Loaded loaded = SettingsFile(path).Load();
    // The report is a first line of 1 or 0, for whether the defaults came back, and then one line
    // for each warning. A warning with a line break in it would be counted as two.
    std::string report = (loaded.settings == Settings{} ? "1" : "0");
    for (const std::string& w : loaded.warnings) report += "\n" + w;
    if (::write(fds[1], report.data(), report.size()) < 0) ::_exit(3);
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string report;
  char buffer[512];
  // read returns 0 only when no write end is open any more, which is why the parent closes its own
  // before this loop. Reading comes before waitpid, as a child with a long report would otherwise
  // block on a full pipe while the parent waits for it.
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, n);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Status 2 means the child couldn't give up its privileges and 3 that it couldn't send its
  // report. In both cases the result below means nothing.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::istringstream lines(report);
  std::string line;
  std::getline(lines, line);
  const bool defaults = line == "1";
  std::vector<std::string> warnings;
  while (std::getline(lines, line)) warnings.push_back(line);
  return {warnings, defaults};
}

// Opening a pipe for reading normally blocks until someone opens it for writing. Nobody does here,
// so the named pipe also shows that loading doesn't hang on one.
TEST_F(SettingsFileTest, AFileThatCannotBeReadGivesOneWarningAndTheDefaults) {
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* problem;
  };
  // mkdtemp gives the folder to its owner alone, and the unprivileged child couldn't get as far as
  // the file.
  fs::permissions(root_, fs::perms::all);  // the folders may be entered by anyone
  const std::vector<Case> cases = {
      {"a folder", [&] { fs::create_directories(path_); }, "is a folder, not a file"},
      {"a named pipe", [&] { ASSERT_EQ(::mkfifo(path_.c_str(), 0644), 0); },
       "is not a regular file"},
      {"no permission to read",
       [&] {
         WriteRaw(path_, "[sound]\nmusic_volume = 10\n");
         // Only the file loses its permissions, while its folder is opened to all, so the refusal
         // must come from the file itself.
         fs::permissions(path_, fs::perms::none);
         fs::permissions(path_.parent_path(), fs::perms::all);
       },
       "cannot read it: Permission denied"},
  };
  for (const Case& c : cases) {
    // The previous case left a folder, a pipe or a file at the path; it goes before the next is
    // made.
    fs::remove_all(path_.parent_path());
    fs::create_directories(path_.parent_path());
    c.make();
    const auto [warnings, defaults] = LoadWithoutPrivileges(path_);
    ASSERT_EQ(warnings.size(), 1u) << c.name;
    // There is no line number in this warning, as the fault lies with the file as a whole and not
    // with a place in its text.
    EXPECT_EQ(warnings.front(),
              path_.string() + ": " + c.problem + "; the default settings are used")
        << c.name;
    EXPECT_TRUE(defaults) << c.name;
  }
}

// SIGKILL can't be caught, so the child stops dead at the hook, with no chance to tidy up. The old
// file must be untouched and the new text must lie complete beside it.
TEST_F(SettingsFileTest, AWriteKilledBeforeItsRenameLeavesTheOldFileWhole) {
  SettingsFile file(path_);
  const std::string before = FormatSettings(Settings{});
  file.Write(before);
  const std::string after = FormatSettings(Unusual());

  const pid_t child = ::fork();
  if (child == 0) {
    // Set after the fork, so only the child's copy of the object has the deadly hook.
    file.BeforeRename = [] { ::raise(SIGKILL); };
    // Should the hook not run, the child goes on to exit normally, and the check for SIGKILL in
    // the parent fails.
    file.Write(after);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

  EXPECT_EQ(Read(path_), before);
  // The child had written and flushed the whole new text when it died.
  std::vector<fs::path> temporaries;
  for (const fs::path& p : FilesBeside())
    if (p != path_) temporaries.push_back(p);
  ASSERT_EQ(temporaries.size(), 1u);
  // Only the start of the temporary name is fixed here; what follows "tmp-" is left open.
  EXPECT_EQ(temporaries.front().filename().string().rfind("settings.toml.tmp-", 0), 0u);
  EXPECT_EQ(Read(temporaries.front()), after);
}

// Renaming a new file onto the link would put a plain file in its place. The link must survive and
// the new text must arrive at its target, which is why the result is loaded through the real path.
TEST_F(SettingsFileTest, AWriteFollowsASymbolicLinkAndKeepsIt) {
  const fs::path real = root_ / "dotfiles" / "talvek.toml";
  WriteRaw(real, FormatSettings(Settings{}));
  fs::create_directories(path_.parent_path());
  fs::create_symlink(real, path_);
  SettingsFile(path_).Write(FormatSettings(Unusual()));
  EXPECT_TRUE(fs::is_symlink(path_));
  EXPECT_EQ(SettingsFile(real).Load().settings, Unusual());
}

// ---- What the store writes, and when ------------------------------------------------------

class SettingsStoreTest : public SettingsFileTest {
 protected:
  // The hook is set before the file moves into the store, and it counts writes that get as far as
  // their rename. Both lambdas hold the fixture's address, so a store must not outlive the test.
  // Warnings about the file are already in the list when this returns.
  SettingsStore Store() {
    SettingsFile file(path_);
    file.BeforeRename = [this] { ++writes; };
    return SettingsStore(std::move(file),
                         [this](const std::string& line) { warnings.push_back(line); });
  }
  // The switch is a set true unless told otherwise, as the game reports it. That differs from the
  // default settings, where it is unset.
  static SoundSettings Sound(int music, int effects, std::optional<bool> battleMusic = true) {
    SoundSettings s;
    s.musicVolume = music;
    s.effectsVolume = effects;
    s.battleMusic = battleMusic;
    return s;
  }

  int writes = 0;
  std::vector<std::string> warnings;
};

TEST_F(SettingsStoreTest, NothingIsWrittenWhileNothingChanges) {
  SettingsStore store = Store();
  // The game reports the music on; the default leaves the switch unset, and so does the store.
  store.Update(Sound(100, 100, true), WindowMode::Fullscreen, 0);
  // Neither a late time nor a flush that doesn't wait may write, since no change is pending.
  store.FlushIfQuiet(60'000);
  store.Flush();
  EXPECT_EQ(writes, 0);
  EXPECT_FALSE(fs::exists(path_));
  // Asks whether the optional holds a value at all, not whether the music is off.
  EXPECT_FALSE(store.InForce().sound.battleMusic);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(SettingsStoreTest, AChangeIsWrittenOnceItHasStayedForAMoment) {
  SettingsStore store = Store();
  // Five updates, at 0, 100, 200, 300 and 400 ms, take the volume through 90, 80, 70, 60 and 50.
  // Each is a change of its own, so the quiet time counts from the last, at 400.
  for (int t = 0, music = 90; music >= 50; t += 100, music -= 10) {  // a held volume key
    store.Update(Sound(music, 100), WindowMode::Fullscreen, t);
    store.FlushIfQuiet(t);
  }
  EXPECT_EQ(writes, 0);
  // One millisecond short of the quiet time nothing is written yet; at the full time, just below,
  // the file is.
  store.FlushIfQuiet(400 + SettingsStore::kQuietMs - 1);
  EXPECT_EQ(writes, 0);
  store.FlushIfQuiet(400 + SettingsStore::kQuietMs);
  EXPECT_EQ(writes, 1);
  // The write has settled the change, so neither a later check nor a flush writes it again.
  store.FlushIfQuiet(10'000);
  store.Flush();
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(SettingsFile(path_).Load().settings.sound.musicVolume, 50);

  store.Update(Sound(50, 100, false), WindowMode::Windowed, 20'000);
  store.Flush();  // at the end of the run, without waiting
  EXPECT_EQ(writes, 2);
  const Settings written = SettingsFile(path_).Load().settings;
  // Compared with false, because an unset switch would also pass for "not true".
  EXPECT_EQ(written.sound.battleMusic, false);
  EXPECT_EQ(written.windowMode, WindowMode::Windowed);
}

// Each setting that changes in play is written when it alone changes.
TEST_F(SettingsStoreTest, EachSettingChangedAloneIsWritten) {
  struct Change {
    const char* what;
    SoundSettings sound;
    WindowMode windowMode;
  };
  const Change changes[] = {
      {"the music volume", Sound(40, 100), WindowMode::Fullscreen},
      {"the effects volume", Sound(100, 40), WindowMode::Fullscreen},
      {"the battle music switch", Sound(100, 100, false), WindowMode::Fullscreen},
      {"the window mode", Sound(100, 100), WindowMode::Windowed},
  };
  for (const Change& c : changes) {
    // Without a file the store starts from the defaults, so a file that exists afterwards can only
    // come from this case's change.
    fs::remove(path_);
    SettingsStore store = Store();
    // Repeats the defaults as the game reports them, which is no change. Whatever gets written is
    // due to the next update.
    store.Update(Sound(100, 100), WindowMode::Fullscreen, 0);
    store.Update(c.sound, c.windowMode, 0);
    store.Flush();
    ASSERT_TRUE(fs::exists(path_)) << c.what << " alone was not written";
    const Settings written = SettingsFile(path_).Load().settings;
    // Compared with what the store holds and not with c.sound: a reported true can stay unset in
    // the store, as when nothing changes.
    EXPECT_EQ(written.sound, store.InForce().sound) << c.what;
    EXPECT_EQ(written.windowMode, c.windowMode) << c.what;
  }
}

TEST_F(SettingsStoreTest, ABrokenFileIsKeptUnderAnotherNameBeforeItIsReplaced) {
  struct Case {
    const char* name;
    std::function<void()> make;
  };
  // The unknown loudness gives the file its one problem. Its volume of 40 differs from the 30 set
  // later, so the two files can't be confused.
  const std::string broken = "[sound]\nmusic_volume = 40\nloudness = 11\n";
  const std::vector<Case> cases = {
      {"a file with a problem", [&] { WriteRaw(path_, broken); }},
      {"a folder", [&] { fs::create_directories(path_ / "inside"); }},
  };
  for (const Case& c : cases) {
    fs::remove_all(path_.parent_path());
    c.make();
    warnings.clear();
    SettingsStore store = Store();
    // Loading gives the first warning. The second comes with the first write, when the old file is
    // set aside.
    ASSERT_EQ(warnings.size(), 1u) << c.name;
    store.Update(Sound(30, 100), WindowMode::Fullscreen, 0);
    store.Flush();

    fs::path copy = path_;
    // Appends to the file name itself, giving settings.toml.broken; the / operator would make a
    // path inside it.
    copy += ".broken";
    ASSERT_EQ(warnings.size(), 2u) << c.name;
    EXPECT_EQ(warnings.back(),
              path_.string() + ": the file had problems; it is kept as " + copy.string());
    // A folder has to be set aside with its contents, a file with its text unchanged.
    if (fs::is_directory(copy)) {
      EXPECT_TRUE(fs::exists(copy / "inside")) << c.name;
    } else {
      EXPECT_EQ(Read(copy), broken) << c.name;
    }
    EXPECT_EQ(SettingsFile(path_).Load().settings.sound.musicVolume, 30) << c.name;

    store.Update(Sound(20, 100), WindowMode::Fullscreen, 0);  // the copy is made once
    store.Flush();
    EXPECT_EQ(warnings.size(), 2u) << c.name;
    fs::remove_all(copy);
  }
}

TEST_F(SettingsStoreTest, AWriteThatFailsIsReportedAndTheGameGoesOn) {
  // With a plain file in the folder's place, the settings can be neither read nor written. Unlike
  // missing permissions, this stops root as well.
  WriteRaw(root_ / "talvek", "a file where the folder should be");
  SettingsStore store = Store();
  ASSERT_EQ(warnings.size(), 1u);  // nothing can be read there either
  store.Update(Sound(30, 100), WindowMode::Fullscreen, 0);
  store.Flush();
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings.back().find("; the settings are not saved"), std::string::npos)
      << warnings.back();
  // Only the saving fails: the new volume stays in force for the run.
  EXPECT_EQ(store.InForce().sound.musicVolume, 30);
}

// ---- Files from someone else ---------------------------------------------------------------

std::string Repeat(std::string_view part, int times, std::string_view between = "") {
  std::string text;
  // The separator goes before each part but the first, so "a" three times with "." between gives
  // "a.a.a".
  for (int i = 0; i < times; ++i) text.append(i ? between : "").append(part);
  return text;
}

// Files made to exhaust the parser (a deep structure costs it a stack frame a level) or the
// memory: each gives one warning naming the file, the defaults, and is kept aside whole at the
// first write, and none crashes.
TEST_F(SettingsStoreTest, AHostileFileGivesOneWarningAndTheDefaultsAndIsKeptAside) {
  std::string junk;
  // The fixed seed and the unsigned arithmetic, which wraps round, give the same 4096 bytes on
  // each run. The top byte is taken because the low bits of such a generator repeat after few
  // steps.
  std::uint32_t seed = 7;
  for (int i = 0; i < 4096; ++i) {
    seed = seed * 1664525 + 1013904223;
    junk.push_back(static_cast<char>(seed >> 24));
  }
  // 81 bytes with the line break, so 820 of them come to 66,420 bytes, just over 64 KB.
  const std::string comment = "# " + std::string(78, '.') + "\n";
  const std::string deep = ": the file holds arrays and inline tables nested more than 8 deep";
  struct Case {
    const char* name;
    std::string text;
    std::string problem;  // how the warning starts, after the file's name
  };
  const std::vector<Case> cases = {
      {"50,000 dotted parts in a header", "[" + Repeat("a", 50'000, ".") + "]\n",
       ": the file is larger than 64 KB"},
      {"20,000 dotted parts in a header", "[sound]\n[" + Repeat("a", 20'000, ".") + "]\n",
       ":2: the file holds a key of more than 8 dotted parts"},
      {"quoted dotted parts in a key", "[keys]\n" + Repeat("'a'", 15'000, ".") + " = 1\n",
       ":2: the file holds a key of more than 8 dotted parts"},
      {"deep inline tables", "[sound]\nx = " + Repeat("{a = ", 10'000) + "1" + Repeat("}", 10'000),
       ":2" + deep},
      {"deep arrays over many lines", "x = " + Repeat("[\n", 20'000) + Repeat("]", 20'000),
       ":9" + deep},
      {"an oversized file", Repeat(comment, 820) + "[sound]\nmusic_volume = 10\n",
       ": the file is larger than 64 KB"},
      {"binary junk", junk, ":"},
  };
  for (const Case& c : cases) {
    fs::remove_all(path_.parent_path());
    WriteRaw(path_, c.text);
    warnings.clear();
    SettingsStore store = Store();
    ASSERT_EQ(warnings.size(), 1u) << c.name << ": " << ::testing::PrintToString(warnings);
    const std::string& warning = warnings.front();
    // For the binary junk the expected start is just the path and a colon, so its reason and line
    // are left open.
    EXPECT_EQ(warning.rfind(path_.string() + c.problem, 0), 0u) << c.name << ": " << warning;
    EXPECT_NE(warning.find("; the default settings are used"), std::string::npos)
        << c.name << ": " << warning;
    EXPECT_EQ(store.InForce(), Settings{}) << c.name;

    // The broken file is set aside only when something is written, so a change is needed before
    // the copy can be checked.
    store.Update(Sound(30, 100), WindowMode::Fullscreen, 0);
    store.Flush();
    fs::path copy = path_;
    copy += ".broken";
    EXPECT_EQ(Read(copy), c.text) << c.name;
    EXPECT_EQ(SettingsFile(path_).Load().settings.sound.musicVolume, 30) << c.name;
  }
}

// The bounds refuse only what no setting needs: up to them, and in strings and comments, the
// file is read as it always was.
TEST(SettingsBoundsTest, WhatLooksDeepButIsNotIsReadAsUsual) {
  const std::string eightParts = Repeat("a", 8, ".");
  const std::string head = "[sound]\nmusic_volume = 40\n";
  const std::string defaults = "; the default settings are used";
  struct Case {
    const char* name;
    std::string text;
    // The complete list, in the order of the lines; an empty one means the text must pass without
    // a warning.
    std::vector<std::string> warnings;
    int musicVolume;
  };
  const std::vector<Case> cases = {
      {"a key of 8 parts",
       head + eightParts + " = 1\n",
       {"f:3: unknown setting 'sound.a'; ignored"},
       40},
      {"a header of 9 parts",
       head + "[" + eightParts + ".a]\n",
       {"f:3: the file holds a key of more than 8 dotted parts" + defaults},
       100},
      {"8 nested arrays",
       head + "x = " + Repeat("[", 8) + Repeat("]", 8) + "\n",
       {"f:3: unknown setting 'sound.x'; ignored"},
       40},
      {"9 nested arrays",
       head + "x = [" + Repeat("{a = [", 4) + Repeat("]}", 4) + "]\n",
       {"f:3: the file holds arrays and inline tables nested more than 8 deep" + defaults},
       100},
      {"dots and brackets in strings and comments",
       head + "# a.b.c.d.e.f.g.h.i.j [[[[[[[[[[\n"
              R"("a.b.c.d.e.f.g.h.i.j" = '[[[[[[[[[[{{{{{{{{{{')"
              "\n"
              R"(s = "\"[[[[[[[[[[.")"
              "\n"
              R"(m = """[[[[[[[[[[)"
              "\n"
              R"(.a.b.c.d.e.f.g.h.i""""  # [[[[[[[[[[)"
              "\n"
              R"(l = '''x'''')"
              "\n",
       {"f:4: unknown setting 'sound.a.b.c.d.e.f.g.h.i.j'; ignored",
        "f:5: unknown setting 'sound.s'; ignored", "f:6: unknown setting 'sound.m'; ignored",
        "f:8: unknown setting 'sound.l'; ignored"},
       40},
      {"a file of exactly 64 KB", head + std::string(kMaxSettingsBytes - head.size(), '#'), {}, 40},
  };
  for (const Case& c : cases) {
    // The name "f" takes the place of a path at the start of the warnings; these cases touch no
    // file.
    const ParsedSettings parsed = ParseSettings(c.text, "f");
    EXPECT_EQ(parsed.warnings, c.warnings) << c.name;
    EXPECT_EQ(parsed.settings.sound.musicVolume, c.musicVolume) << c.name;
  }
}

}  // namespace
}  // namespace talvek::platform
