#pragma once

#include <filesystem>
#include <vector>

namespace talvek::artgen {

// The application icon, the talvek on a badge of deep space: talvek-SIZE.png for each size
// (square, with alpha) and talvek.svg, into the folder.
int WriteAppIcons(const std::filesystem::path& folder, const std::vector<int>& sizes);

}  // namespace talvek::artgen
