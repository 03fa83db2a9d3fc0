/*
 * Translates between the numeric codes of keys and controller buttons and their names, both SDL's
 * and the ones shown to a player. Keys are looked up by scanning a table of code and name pairs,
 * while a button's code is its position in an array. Looking up a name ignores case and gives no
 * value when nothing matches; looking up a code gives an empty string when it is unknown. Spoken
 * key names are found by way of the SDL name, spoken button names directly by index. All the
 * tables are constants, so the functions can be called in any order.
 */
#include "platform/settings/key_names.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace talvek::platform {

namespace {

// SDL's names of its scancodes and of its game controller buttons, as SDL 2 names them on every
// system. tests/sdl checks this table against SDL's own, so that the settings need no SDL.
// clang-format off
constexpr std::pair<int, std::string_view> kKeys[] = {
    {4, "A"}, {5, "B"}, {6, "C"}, {7, "D"}, {8, "E"}, {9, "F"}, {10, "G"}, {11, "H"}, {12, "I"},
    {13, "J"}, {14, "K"}, {15, "L"}, {16, "M"}, {17, "N"}, {18, "O"}, {19, "P"}, {20, "Q"},
    {21, "R"}, {22, "S"}, {23, "T"}, {24, "U"}, {25, "V"}, {26, "W"}, {27, "X"}, {28, "Y"},
    {29, "Z"}, {30, "1"}, {31, "2"}, {32, "3"}, {33, "4"}, {34, "5"}, {35, "6"}, {36, "7"},
    {37, "8"}, {38, "9"}, {39, "0"}, {40, "Return"}, {41, "Escape"}, {42, "Backspace"}, {43, "Tab"},
    {44, "Space"}, {45, "-"}, {46, "="}, {47, "["}, {48, "]"}, {49, "\\"}, {50, "#"}, {51, ";"},
    {52, "'"}, {53, "`"}, {54, ","}, {55, "."}, {56, "/"}, {57, "CapsLock"}, {58, "F1"}, {59, "F2"},
    {60, "F3"}, {61, "F4"}, {62, "F5"}, {63, "F6"}, {64, "F7"}, {65, "F8"}, {66, "F9"}, {67, "F10"},
    {68, "F11"}, {69, "F12"}, {70, "PrintScreen"}, {71, "ScrollLock"}, {72, "Pause"},
    {73, "Insert"}, {74, "Home"}, {75, "PageUp"}, {76, "Delete"}, {77, "End"}, {78, "PageDown"},
    {79, "Right"}, {80, "Left"}, {81, "Down"}, {82, "Up"}, {83, "Numlock"}, {84, "Keypad /"},
    {85, "Keypad *"}, {86, "Keypad -"}, {87, "Keypad +"}, {88, "Keypad Enter"}, {89, "Keypad 1"},
    {90, "Keypad 2"}, {91, "Keypad 3"}, {92, "Keypad 4"}, {93, "Keypad 5"}, {94, "Keypad 6"},
    {95, "Keypad 7"}, {96, "Keypad 8"}, {97, "Keypad 9"}, {98, "Keypad 0"}, {99, "Keypad ."},
    {101, "Application"}, {102, "Power"}, {103, "Keypad ="}, {104, "F13"}, {105, "F14"},
    {106, "F15"}, {107, "F16"}, {108, "F17"}, {109, "F18"}, {110, "F19"}, {111, "F20"},
    {112, "F21"}, {113, "F22"}, {114, "F23"}, {115, "F24"}, {116, "Execute"}, {117, "Help"},
    {118, "Menu"}, {119, "Select"}, {120, "Stop"}, {121, "Again"}, {122, "Undo"}, {123, "Cut"},
    {124, "Copy"}, {125, "Paste"}, {126, "Find"}, {127, "Mute"}, {128, "VolumeUp"},
    {129, "VolumeDown"}, {133, "Keypad ,"}, {134, "Keypad = (AS400)"}, {153, "AltErase"},
    {154, "SysReq"}, {155, "Cancel"}, {156, "Clear"}, {157, "Prior"}, {158, "Return"},
    {159, "Separator"}, {160, "Out"}, {161, "Oper"}, {162, "Clear / Again"}, {163, "CrSel"},
    {164, "ExSel"}, {176, "Keypad 00"}, {177, "Keypad 000"}, {178, "ThousandsSeparator"},
    {179, "DecimalSeparator"}, {180, "CurrencyUnit"}, {181, "CurrencySubUnit"}, {182, "Keypad ("},
    {183, "Keypad )"}, {184, "Keypad {"}, {185, "Keypad }"}, {186, "Keypad Tab"},
    {187, "Keypad Backspace"}, {188, "Keypad A"}, {189, "Keypad B"}, {190, "Keypad C"},
    {191, "Keypad D"}, {192, "Keypad E"}, {193, "Keypad F"}, {194, "Keypad XOR"}, {195, "Keypad ^"},
    {196, "Keypad %"}, {197, "Keypad <"}, {198, "Keypad >"}, {199, "Keypad &"}, {200, "Keypad &&"},
    {201, "Keypad |"}, {202, "Keypad ||"}, {203, "Keypad :"}, {204, "Keypad #"},
    {205, "Keypad Space"}, {206, "Keypad @"}, {207, "Keypad !"}, {208, "Keypad MemStore"},
    {209, "Keypad MemRecall"}, {210, "Keypad MemClear"}, {211, "Keypad MemAdd"},
    {212, "Keypad MemSubtract"}, {213, "Keypad MemMultiply"}, {214, "Keypad MemDivide"},
    {215, "Keypad +/-"}, {216, "Keypad Clear"}, {217, "Keypad ClearEntry"}, {218, "Keypad Binary"},
    {219, "Keypad Octal"}, {220, "Keypad Decimal"}, {221, "Keypad Hexadecimal"}, {224, "Left Ctrl"},
    {225, "Left Shift"}, {226, "Left Alt"}, {227, "Left GUI"}, {228, "Right Ctrl"},
    {229, "Right Shift"}, {230, "Right Alt"}, {231, "Right GUI"}, {257, "ModeSwitch"},
    {258, "AudioNext"}, {259, "AudioPrev"}, {260, "AudioStop"}, {261, "AudioPlay"},
    {262, "AudioMute"}, {263, "MediaSelect"}, {264, "WWW"}, {265, "Mail"}, {266, "Calculator"},
    {267, "Computer"}, {268, "AC Search"}, {269, "AC Home"}, {270, "AC Back"}, {271, "AC Forward"},
    {272, "AC Stop"}, {273, "AC Refresh"}, {274, "AC Bookmarks"}, {275, "BrightnessDown"},
    {276, "BrightnessUp"}, {277, "DisplaySwitch"}, {278, "KBDIllumToggle"}, {279, "KBDIllumDown"},
    {280, "KBDIllumUp"}, {281, "Eject"}, {282, "Sleep"}, {283, "App1"}, {284, "App2"},
    {285, "AudioRewind"}, {286, "AudioFastForward"}, {287, "SoftLeft"}, {288, "SoftRight"},
    {289, "Call"}, {290, "EndCall"},
};
// clang-format on

// Indexed by SDL's game controller button.
constexpr std::string_view kButtons[] = {"a",
                                         "b",
                                         "x",
                                         "y",
                                         "back",
                                         "guide",
                                         "start",
                                         "leftstick",
                                         "rightstick",
                                         "leftshoulder",
                                         "rightshoulder",
                                         "dpup",
                                         "dpdown",
                                         "dpleft",
                                         "dpright",
                                         "misc1",
                                         "paddle1",
                                         "paddle2",
                                         "paddle3",
                                         "paddle4",
                                         "touchpad"};

// The keys whose SDL name is a sign or a bare direction, in words.
constexpr std::pair<std::string_view, std::string_view> kSpokenKeys[] = {
    {"-", "Minus"},
    {"=", "Equals"},
    {"[", "Left bracket"},
    {"]", "Right bracket"},
    {"\\", "Backslash"},
    {"#", "Hash"},
    {";", "Semicolon"},
    {"'", "Apostrophe"},
    {"`", "Backquote"},
    {",", "Comma"},
    {".", "Full stop"},
    {"/", "Slash"},
    {"Keypad /", "Keypad slash"},
    {"Keypad *", "Keypad star"},
    {"Keypad -", "Keypad minus"},
    {"Keypad +", "Keypad plus"},
    {"Keypad .", "Keypad point"},
    {"Keypad =", "Keypad equals"},
    {"Keypad ,", "Keypad comma"},
    {"Left", "Left arrow"},
    {"Right", "Right arrow"},
    {"Up", "Up arrow"},
    {"Down", "Down arrow"},
};

// Indexed by SDL's game controller button, as kButtons.
constexpr std::string_view kSpokenButtons[] = {"A",
                                               "B",
                                               "X",
                                               "Y",
                                               "Back",
                                               "Guide",
                                               "Start",
                                               "Left stick",
                                               "Right stick",
                                               "Left shoulder",
                                               "Right shoulder",
                                               "D-pad up",
                                               "D-pad down",
                                               "D-pad left",
                                               "D-pad right",
                                               "Misc",
                                               "Paddle 1",
                                               "Paddle 2",
                                               "Paddle 3",
                                               "Paddle 4",
                                               "Touchpad"};
// Both button arrays are read with the same index, so a button added to one must be added to the
// other at the same place. This catches a difference in length (21 entries each) but not two
// entries in the wrong order.
static_assert(std::size(kSpokenButtons) == std::size(kButtons));

// Whole names are compared, not beginnings: "f1" equals "F1" but not "F10".
bool SameLetters(std::string_view a, std::string_view b) {
  // Giving both ends makes std::equal return false for names of different lengths. With only the
  // start of b it would read past the end whenever b is the shorter one.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // std::tolower is undefined for negative values other than EOF, and a byte above 127 is
    // negative where char is signed. The name can come from the settings file and hold such bytes,
    // hence the casts.
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

// The first matching entry wins, which matters for "Return": it stands at both 40 and 158, and
// this gives 40. Spaces count as characters, so "keypad +" is found and "Keypad+" is not.
std::optional<int> KeyNamed(std::string_view name) {
  for (const auto& [code, keyName] : kKeys)
    if (SameLetters(name, keyName)) return code;
  // No value, rather than a code such as 0 or -1, marks an unknown name; the settings parser turns
  // it into a warning.
  return std::nullopt;
}

// Each scancode stands in the table once, so the result does not depend on the order of the
// entries.
std::string KeyName(int scancode) {
  // The codes have gaps, for example 100 and 130 to 132, so a scancode cannot serve as an index
  // here as a button's code does in ButtonName.
  for (const auto& [code, keyName] : kKeys)
    if (code == scancode) return std::string(keyName);
  // An empty string stands for a scancode that the table lacks. SpokenKeyName passes it on
  // unchanged.
  return {};
}

// The array position that matches is itself the button's code: "dpup" is the twelfth entry and
// gives 11. Moving an entry would therefore change which button a name in a settings file means.
std::optional<int> ButtonNamed(std::string_view name) {
  for (std::size_t b = 0; b < std::size(kButtons); ++b)
    if (SameLetters(name, kButtons[b])) return static_cast<int>(b);
  return std::nullopt;
}

// The reverse of ButtonNamed, by direct index: 13 gives "dpleft".
std::string ButtonName(int button) {
  // Valid codes run from 0 to 20. Anything else, such as SDL's invalid button -1, gets an empty
  // name instead of a read outside the array.
  if (button < 0 || static_cast<std::size_t>(button) >= std::size(kButtons)) return {};
  return std::string(kButtons[button]);
}

// Works in two steps: the code becomes SDL's name, and that name is looked up among those that
// need words. Scancode 47 gives "[" and then "Left bracket"; 80 gives "Left" and then "Left
// arrow".
std::string SpokenKeyName(int scancode) {
  const std::string name = KeyName(scancode);
  // The comparison is exact, case included, so the left column must repeat the spelling in kKeys.
  // An entry spelled differently would never match, and the player would see SDL's name.
  for (const auto& [sdlName, spoken] : kSpokenKeys)
    if (name == sdlName) return std::string(spoken);
  // Most keys end here: 58 stays "F1". An unknown scancode also does, with its empty name, since
  // no entry has an empty left side.
  return name;
}

// Unlike the keys, buttons each have a spoken form of their own, so there is no falling back to
// SDL's name: 13 gives "D-pad left".
std::string SpokenButtonName(int button) {
  // The same limits as in ButtonName, so both functions know exactly the same buttons.
  if (button < 0 || static_cast<std::size_t>(button) >= std::size(kSpokenButtons)) return {};
  return std::string(kSpokenButtons[button]);
}

}  // namespace talvek::platform
