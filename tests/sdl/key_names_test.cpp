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

}  // namespace
}  // namespace talvek::platform
