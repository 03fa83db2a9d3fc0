#pragma once

#include <array>
#include <cstddef>

#include "assets/geometry.h"

// Where the head-up display puts the module icons. The icons are also the click targets that
// start the modules, so the display and the click handler read the same numbers here.
namespace talvek::battle::hud {

// The icons' left edges, in the order of the modules: guns, armour repairer, afterburner.
inline constexpr std::array<int, 3> kModuleIconX{100, 200, 300};
// The icons' top edge lies this far above the window's bottom edge (`ClientHeight`).
inline constexpr int kModuleIconRise = 120;
// A running module's highlight outline runs from an icon's top-left corner to 64 pixels right
// of and below it, 65 x 65 pixels in all.
inline constexpr int kModuleBoxSpan = 64;

// The highlight box of module `index` (0 guns, 1 repairer, 2 afterburner): its outline lies on
// the four bounds, and a click starts the module only strictly inside them.
constexpr assets::Box ModuleBox(int index, int clientHeight) {
  const int left = kModuleIconX[static_cast<std::size_t>(index)];
  const int top = clientHeight - kModuleIconRise;
  return {left, left + kModuleBoxSpan, top, top + kModuleBoxSpan};
}

}  // namespace talvek::battle::hud
