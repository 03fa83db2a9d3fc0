#pragma once

#include <filesystem>
#include <vector>

namespace talvek::artgen {

// The application icon, the talvek on a badge of deep space: talvek-SIZE.png for each size
// (square, with alpha), talvek.svg, the largest size's raw pixels for the game's windows as
// window_icon.rgba, and talvek.ico for Windows, into the folder.
int WriteAppIcons(const std::filesystem::path& folder, const std::vector<int>& sizes);

}  // namespace talvek::artgen
