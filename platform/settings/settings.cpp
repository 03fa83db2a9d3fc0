/*
 * Turns the TOML text of the settings file into Settings with a list of warnings, and writes
 * Settings back as commented TOML. ParseSettings first refuses text that is too large or too deep,
 * then parses it and hands the root table to a Parser, whose result starts out as the defaults and
 * is overwritten only by values that pass their checks. Key and button bindings go through one
 * shared routine that also settles conflicts between actions. Warnings gather with their line
 * numbers and are sorted when the result is taken, so that must be the last call on a Parser.
 */
#include "platform/settings/settings.h"

#include <toml++/toml.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>

#include "platform/settings/key_names.h"
#include "platform/settings/toml_depth.h"

namespace talvek::platform {

namespace {

// Percent of the stick's travel. At the limit of 90 the outermost tenth still steers.
constexpr int kMaxDeadZone = 90;

// Ties a window mode to its word in the file.
struct WindowModeName {
  WindowMode mode;
  std::string_view name;
};
// Display searches this by name and FormatSettings by mode. FormatSettings uses what it finds
// without a check, so every WindowMode needs an entry here.
constexpr std::array<WindowModeName, 2> kWindowModes{{
    {WindowMode::Fullscreen, "fullscreen"},
    {WindowMode::Windowed, "windowed"},
}};

using CodeTable = std::array<std::vector<int>, kActionCount>;

// What is bound in one of the two tables: keyboard keys or controller buttons.
struct BindingKind {
  // Also the prefix of setting names in warnings, as in "keys.guns".
  std::string_view table;  // "keys"
  std::string_view noun;   // "key"
  // Gives no value for an unknown name, which makes Codes refuse the entry.
  std::function<std::optional<int>(std::string_view)> named;
  std::function<std::string(int)> name;
};

// Serves one text: it collects the settings and the warnings until Result moves both out.
class Parser {
 public:
  explicit Parser(const std::string& source) : source_(source) {}

  void Warn(const toml::source_region& where, const std::string& problem) {
    warnings_.emplace_back(where.begin.line,
                           source_ + ":" + std::to_string(where.begin.line) + ": " + problem);
  }

  void Root(const toml::table& root) {
    // A toml::table yields its keys sorted by name, not as the file has them. Both Result and Bind
    // therefore sort by line.
    for (const auto& [key, node] : root) {
      const std::string_view name = key.str();
      if (name != "sound" && name != "display" && name != "keys" && name != "gamepad") {
        Unknown(key, "");
        continue;
      }
      // Null for something like "sound = 5". Skipping it leaves the defaults in place, as when the
      // section is absent.
      const toml::table* table = node.as_table();
      if (!table) {
        Warn(node.source(), std::string(name) + " must be a table ([" + std::string(name) +
                                "]); its defaults are used");
        continue;
      }
      if (name == "sound") Sound(*table);
      if (name == "display") Display(*table);
      // The bindings passed in still hold the defaults at this point, and Bind relies on that.
      if (name == "keys") Bind(*table, Keys(), result_.settings.bindings.keys);
      if (name == "gamepad") Gamepad(*table);
    }
  }

  // The warnings in the order of the file's lines.
  ParsedSettings Result() && {
    // A stable sort keeps warnings about the same line in the order they were found.
    std::stable_sort(warnings_.begin(), warnings_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [line, text] : warnings_) result_.warnings.push_back(std::move(text));
    return std::move(result_);
  }

 private:
  static BindingKind Keys() { return {"keys", "key", KeyNamed, KeyName}; }
  static BindingKind Buttons() { return {"gamepad", "button", ButtonNamed, ButtonName}; }

  // An empty table name means the top level, so the warning says 'foo' there and 'sound.foo'
  // inside [sound].
  void Unknown(const toml::key& key, std::string_view table) {
    const std::string full =
        table.empty() ? std::string(key.str()) : std::string(table) + "." + std::string(key.str());
    Warn(key.source(), "unknown setting '" + full + "'; ignored");
  }

  // On entry `volume` holds the default, and a refused value leaves it so; nothing is clamped. The
  // warning can thus quote it as the value in use.
  void Volume(const toml::node& node, std::string_view name, int& volume) {
    const auto* value = node.as_integer();
    // The range is checked on TOML's 64-bit integer, before the cast to int could cut it. A float
    // such as 50.0 is no integer node and is refused.
    if (value && value->get() >= 0 && value->get() <= SoundSettings::kMaxVolume) {
      volume = static_cast<int>(value->get());
      return;
    }
    Warn(node.source(), "sound." + std::string(name) + " must be a whole number from 0 to 100; " +
                            std::to_string(volume) + " is used");
  }

  void Sound(const toml::table& table) {
    SoundSettings& sound = result_.settings.sound;
    for (const auto& [key, node] : table) {
      if (key.str() == "music_volume") {
        Volume(node, key.str(), sound.musicVolume);
      } else if (key.str() == "effects_volume") {
        Volume(node, key.str(), sound.effectsVolume);
      } else if (key.str() == "battle_music") {
        if (const auto* value = node.as_boolean())
          sound.battleMusic = value->get();
        else
          Warn(node.source(), "sound.battle_music must be true or false; the music is on");
      } else {
        Unknown(key, "sound");
      }
    }
  }

  void Display(const toml::table& table) {
    for (const auto& [key, node] : table) {
      if (key.str() != "window") {
        Unknown(key, "display");
        continue;
      }
      const auto* value = node.as_string();
      // A value that is not a string matches no entry, so a wrong type and an unknown word share
      // one warning. Case matters here, unlike in key names: "Windowed" is refused.
      const auto it = std::find_if(kWindowModes.begin(), kWindowModes.end(),
                                   [&](const auto& m) { return value && m.name == value->get(); });
      if (it == kWindowModes.end()) {
        Warn(node.source(),
             "display.window must be \"fullscreen\" or \"windowed\"; the game "
             "plays full screen");
        continue;
      }
      result_.settings.windowMode = it->mode;
    }
  }

  void Gamepad(const toml::table& table) {
    for (const auto& [key, node] : table) {
      // Other entries are buttons or unknown names, and Bind deals with both below.
      if (key.str() != "dead_zone") continue;
      const auto* value = node.as_integer();
      if (value && value->get() >= 0 && value->get() <= kMaxDeadZone) {
        result_.settings.bindings.deadZone = static_cast<int>(value->get());
      } else {
        Warn(node.source(), "gamepad.dead_zone must be a whole number from 0 to " +
                                std::to_string(kMaxDeadZone) + "; " +
                                std::to_string(result_.settings.bindings.deadZone) + " is used");
      }
    }
    // Naming dead_zone tells Bind to pass over it; otherwise it would be reported as an unknown
    // setting.
    Bind(table, Buttons(), result_.settings.bindings.buttons, "dead_zone");
  }

  // One action's accepted names from the file, with the place that decides its turn in Bind and
  // the line of its warning.
  struct Entry {
    Action action;
    std::vector<int> codes;
    toml::source_region where;
  };

  // The names of one entry ("F1" or ["F1", "Space"]); none if any is not a name.
  std::optional<std::vector<int>> Codes(const toml::node& node, const BindingKind& kind,
                                        Action action) {
    // A lone name is treated as a list of one. An empty list gives an empty result, not a missing
    // one, and so leaves the action with nothing bound.
    std::vector<const toml::node*> items;
    if (const auto* array = node.as_array()) {
      for (const toml::node& item : *array) items.push_back(&item);
    } else {
      items.push_back(&node);
    }
    std::vector<int> codes;
    for (const toml::node* item : items) {
      const auto* name = item->as_string();
      const auto code = name ? kind.named(name->get()) : std::nullopt;
      if (!code) {
        const std::string what =
            name ? "'" + name->get() + "' is not a " + std::string(kind.noun) + " name"
                 : std::string(kind.table) + "." + std::string(ActionName(action)) + " must be a " +
                       std::string(kind.noun) + " name or a list of them";
        Warn(item->source(), what + "; " + std::string(ActionName(action)) + " keeps its default " +
                                 std::string(kind.noun) + "s");
        // One bad name drops the whole entry. Bind then never sees it and treats the action as one
        // the file leaves alone, so its defaults stay bound and reserved.
        return std::nullopt;
      }
      // A code repeated in the list counts once: ["F1", "f1"] gives just 58.
      if (std::find(codes.begin(), codes.end(), *code) == codes.end()) codes.push_back(*code);
    }
    return codes;
  }

  // The file's entries replace the defaults of their actions. A key can do one thing only on a
  // screen (MayShare): an entry that names a key already bound, by an earlier entry or by the
  // default of an action the file leaves alone, is refused, and its action keeps those of its
  // default keys that are still free.
  void Bind(const toml::table& table, const BindingKind& kind, CodeTable& bound,
            std::string_view other = {}) {
    std::vector<Entry> entries;
    for (const auto& [key, node] : table) {
      if (key.str() == other) continue;
      const auto action = ActionNamed(key.str());
      if (!action) {
        Unknown(key, kind.table);
        continue;
      }
      if (auto codes = Codes(node, kind, *action))
        entries.push_back({*action, std::move(*codes), node.source()});
    }
    // The earlier entry wins a conflict, so the order by name that the table gives must become the
    // order of the file.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
      return a.where.begin.line < b.where.begin.line;
    });

    std::array<bool, kActionCount> given{};
    for (const Entry& e : entries) given[Index(e.action)] = true;
    Owners owners;
    // Only the defaults of actions without an entry are reserved. Two actions can therefore swap
    // their default keys when the file names both, since neither default stands in the way.
    for (std::size_t i = 0; i < kActionCount; ++i)
      if (!given[i])
        for (int code : bound[i]) owners[code].push_back(ActionAt(i));

    // Needed because the loop over the refused actions clears an action's codes in `bound` before
    // it goes through its defaults.
    const CodeTable defaults = bound;
    std::vector<Action> refused;
    for (const Entry& e : entries) {
      std::optional<Action> clash;
      // The search stops at the first clash, so `clash` and `code` belong together, and `code` may
      // be dereferenced whenever `clash` is set.
      const auto code = std::find_if(e.codes.begin(), e.codes.end(), [&](int c) {
        clash = Clash(owners, c, e.action);
        return clash.has_value();
      });
      if (clash) {
        Warn(e.where, std::string(kind.noun) + " '" + kind.name(*code) + "' is bound to " +
                          std::string(ActionName(*clash)) +
                          (given[Index(*clash)] ? "" : " by default") + " already; " +
                          std::string(ActionName(e.action)) + " keeps its default " +
                          std::string(kind.noun) + "s");
        refused.push_back(e.action);
        continue;
      }
      // Reached only when every code of the entry is free, so a refused entry never holds a part
      // of its keys.
      for (int c : e.codes) owners[c].push_back(e.action);
      bound[Index(e.action)] = e.codes;
    }
    // Runs after all entries, so a default returns only if no entry took it. If guns is refused
    // and repairer has taken its default key, guns goes without that key.
    for (Action action : refused) {
      std::vector<int>& codes = bound[Index(action)];
      codes.clear();
      for (int c : defaults[Index(action)]) {
        if (Clash(owners, c, action)) continue;
        // Recorded so that the next refused action sees this code as taken.
        owners[c].push_back(action);
        codes.push_back(c);
      }
    }
  }

  using Owners = std::map<int, std::vector<Action>>;
  // The first action that holds the code and may not share it with `action`.
  static std::optional<Action> Clash(const Owners& owners, int code, Action action) {
    const auto it = owners.find(code);
    if (it == owners.end()) return std::nullopt;
    // A code can have several owners when they may share it. By default the start button both
    // pauses and moves on, so its list holds Pause and Next.
    for (Action owner : it->second)
      if (owner != action && !MayShare(owner, action)) return owner;
    return std::nullopt;
  }

  // A reference, so the string must outlive the parser.
  const std::string& source_;
  ParsedSettings result_;
  std::vector<std::pair<toml::source_index, std::string>> warnings_;
};

// Printing through a toml::array leaves the quoting to the library, which the backslash key's name
// needs. No codes give an empty list.
std::string Quoted(const std::vector<int>& codes, const std::function<std::string(int)>& name) {
  toml::array array;
  for (int code : codes) array.push_back(name(code));
  std::ostringstream out;
  out << array;
  return out.str();
}

// Writes every action, even one without codes. Were such a line left out, reading the file back
// would give the action its defaults again.
void FormatBindings(std::ostringstream& out, const CodeTable& table,
                    const std::function<std::string(int)>& name) {
  for (std::size_t i = 0; i < kActionCount; ++i)
    out << ActionName(ActionAt(i)) << " = " << Quoted(table[i], name) << "\n";
}

}  // namespace

ParsedSettings ParseSettings(std::string_view text, const std::string& source) {
  // Nothing of a file too large or too deep to be the game's can be trusted either, and the
  // parser is not handed it.
  const auto refused = [&](const std::string& where, const std::string& problem) {
    ParsedSettings result;
    result.warnings.push_back(source + where + ": " + problem + "; the default settings are used");
    return result;
  };
  // Comes first, so that the depth check has at most 64 KB to go through.
  if (text.size() > kMaxSettingsBytes)
    return refused("",
                   "the file is larger than " + std::to_string(kMaxSettingsBytes / 1024) + " KB");
  if (const auto deep = TooDeep(text))
    return refused(":" + std::to_string(deep->line), "the file holds " + deep->problem);
  Parser parser(source);
  try {
    // A syntax error throws before Root is called, so no setting has been read by then.
    parser.Root(toml::parse(text, source));
  } catch (const toml::parse_error& e) {
    // Nothing of a file that is not TOML can be trusted: all of it takes its defaults.
    Parser failed(source);
    failed.Warn(e.source(), std::string(e.description()) + "; the default settings are used");
    // This parser has seen no table, so its settings are all defaults, with the one warning.
    return std::move(failed).Result();
  }
  return std::move(parser).Result();
}

std::string FormatSettings(const Settings& s) {
  std::ostringstream out;
  out << "# Talvek's settings. The game writes this file when a setting changes in play (the\n"
         "# volume keys, the music key, the window mode); edit it while the game is not running.\n"
         "\n[sound]\n"
         "# Percent, from 0 to 100; the volume keys change them in steps of 10.\n"
         "music_volume = "
      << s.sound.musicVolume << "\neffects_volume = " << s.sound.effectsVolume << "\n";
  // No value means the file never set it. Leaving the line out keeps it that way when the text is
  // read back.
  if (s.sound.battleMusic) {
    out << "# Whether the battle music is on when the game starts; the music key switches it.\n"
        << "battle_music = " << (*s.sound.battleMusic ? "true" : "false") << "\n";
  }
  const auto mode = std::find_if(kWindowModes.begin(), kWindowModes.end(),
                                 [&](const auto& m) { return m.mode == s.windowMode; });
  out << "\n[display]\n# \"fullscreen\" or \"windowed\".\nwindow = \"" << mode->name << "\"\n"
      << "\n[keys]\n"
         "# Each action takes a key name or a list of them, as \"F1\", \"Space\", \"Keypad +\"\n"
         "# or \"[\"; an empty list leaves the action without a key. A key does one thing only.\n";
  FormatBindings(out, s.bindings.keys, KeyName);
  out << "\n[gamepad]\n"
         "# The buttons of any game controller: a b x y back guide start leftstick rightstick\n"
         "# leftshoulder rightshoulder dpup dpdown dpleft dpright misc1 paddle1 to paddle4\n"
         "# touchpad. The left stick steers as the d-pad does, beyond its dead zone: the percent\n"
         "# of its travel from the centre, from 0 to 90.\n"
         "dead_zone = "
      << s.bindings.deadZone << "\n";
  FormatBindings(out, s.bindings.buttons, ButtonName);
  return out.str();
}

}  // namespace talvek::platform
