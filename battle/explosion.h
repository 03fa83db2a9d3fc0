#pragma once

#include <array>
#include <string_view>

namespace talvek::battle {

// The ten explosion frames, 50 x 50, from a small flash through the fireball to fading smoke.
// The missiles' hit blasts and the bombardment share them.
inline constexpr std::array<std::string_view, 10> kExplosionFrames = {
    "Form4.Image8",  "Form4.Image9",  "Form4.Image10", "Form4.Image11", "Form4.Image12",
    "Form4.Image13", "Form4.Image14", "Form4.Image15", "Form4.Image16", "Form4.Image17",
};

}  // namespace talvek::battle
