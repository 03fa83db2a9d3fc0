#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/form.h"

namespace talvek::game {

struct Context;

// The line that tells a new player how to leave a screen that waits for a click: on the intro
// once its credits have stopped, on the result screens a while after they show.
struct MoveOnHint {
  static constexpr int kResultDelayMs = 2000;

  std::string text = "Click or press Return to go on";
};

// The hint for the key that moves on, by its name; without one, the click alone.
std::string MoveOnHintText(std::optional<std::string_view> keyName);

// Draws the hint near the bottom centre, white in a black outline.
void DrawMoveOnHint(Context& context, const platform::Form& form);

}  // namespace talvek::game
