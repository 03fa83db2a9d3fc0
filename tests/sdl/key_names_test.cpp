#include "platform/settings/key_names.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace talvek::platform {
namespace {

// The settings name keys and buttons without SDL; the names must stay SDL's, both ways, or a
// settings file written by one build would bind other keys in another.
TEST(KeyNames, AreSdlsOwnForEveryScancode) {
  for (int code = -1; code <= SDL_NUM_SCANCODES; ++code) {
    const char* sdlName =
        code >= 0 && code < SDL_NUM_SCANCODES ? SDL_GetScancodeName(SDL_Scancode(code)) : "";
    EXPECT_EQ(KeyName(code), sdlName) << "scancode " << code;
    if (*sdlName == '\0') continue;
    EXPECT_EQ(KeyNamed(sdlName), int(SDL_GetScancodeFromName(sdlName))) << sdlName;
  }
}

TEST(KeyNames, AreSdlsOwnForEveryButton) {
  for (int b = -1; b <= SDL_CONTROLLER_BUTTON_MAX; ++b) {
    const char* sdlName = b >= 0 && b < SDL_CONTROLLER_BUTTON_MAX
                              ? SDL_GameControllerGetStringForButton(SDL_GameControllerButton(b))
                              : nullptr;
    EXPECT_EQ(ButtonName(b), sdlName ? sdlName : "") << "button " << b;
    if (!sdlName) continue;
    EXPECT_EQ(ButtonNamed(sdlName), int(SDL_GameControllerGetButtonFromString(sdlName))) << sdlName;
  }
}

// SDL matches names without regard to case, and knows no others.
TEST(KeyNames, MatchWithoutCaseAndRefuseTheUnknown) {
  EXPECT_EQ(KeyNamed("keypad enter"), int(SDL_SCANCODE_KP_ENTER));
  EXPECT_EQ(ButtonNamed("DPLEFT"), int(SDL_CONTROLLER_BUTTON_DPAD_LEFT));
  EXPECT_EQ(KeyNamed("F1 "), std::nullopt);
  EXPECT_EQ(KeyNamed(""), std::nullopt);
  EXPECT_EQ(ButtonNamed("trigger"), std::nullopt);
}

// The names a player reads: signs in words, the cursor keys as arrows, every button as printed
// on a controller, and any other key by SDL's name.
TEST(KeyNames, SpokenNamesAreWordsAPlayerSays) {
  struct Case {
    int scancode;
    const char* spoken;
  };
  for (const Case& c :
       {Case{SDL_SCANCODE_MINUS, "Minus"}, Case{SDL_SCANCODE_EQUALS, "Equals"},
        Case{SDL_SCANCODE_LEFTBRACKET, "Left bracket"},
        Case{SDL_SCANCODE_RIGHTBRACKET, "Right bracket"}, Case{SDL_SCANCODE_BACKSLASH, "Backslash"},
        Case{SDL_SCANCODE_KP_MINUS, "Keypad minus"}, Case{SDL_SCANCODE_KP_MULTIPLY, "Keypad star"},
        Case{SDL_SCANCODE_LEFT, "Left arrow"}, Case{SDL_SCANCODE_RETURN, "Return"},
        Case{SDL_SCANCODE_KP_ENTER, "Keypad Enter"}, Case{SDL_SCANCODE_P, "P"},
        Case{SDL_SCANCODE_F11, "F11"}, Case{-1, ""}}) {
    EXPECT_EQ(SpokenKeyName(c.scancode), c.spoken) << c.scancode;
  }
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
    EXPECT_FALSE(SpokenButtonName(b).empty()) << ButtonName(b);
  EXPECT_EQ(SpokenButtonName(SDL_CONTROLLER_BUTTON_A), "A");
  EXPECT_EQ(SpokenButtonName(SDL_CONTROLLER_BUTTON_BACK), "Back");
  EXPECT_EQ(SpokenButtonName(SDL_CONTROLLER_BUTTON_DPAD_LEFT), "D-pad left");
  EXPECT_EQ(SpokenButtonName(SDL_CONTROLLER_BUTTON_MAX), "");
}

}  // namespace
}  // namespace talvek::platform
