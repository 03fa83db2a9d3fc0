#include "platform/settings/key_names.h"

#include <SDL.h>

namespace talvek::platform {

std::optional<int> KeyNamed(std::string_view name) {
  const std::string text(name);
  const SDL_Scancode code = SDL_GetScancodeFromName(text.c_str());
  if (code == SDL_SCANCODE_UNKNOWN) return std::nullopt;
  return static_cast<int>(code);
}

std::string KeyName(int scancode) {
  if (scancode <= SDL_SCANCODE_UNKNOWN || scancode >= SDL_NUM_SCANCODES) return {};
  return SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
}

std::optional<int> ButtonNamed(std::string_view name) {
  const std::string text(name);
  const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(text.c_str());
  if (button == SDL_CONTROLLER_BUTTON_INVALID) return std::nullopt;
  return static_cast<int>(button);
}

std::string ButtonName(int button) {
  if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return {};
  const char* name =
      SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
  return name ? name : "";
}

}  // namespace talvek::platform
