// Where the game's content (assets/, levels/) is found: beside the program when installed, or in the source tree
// it was built from.
#pragma once

#include <filesystem>

namespace sf {

// The first of: $SPARKFIELD_CONTENT, the program's folder and its parents (up to three levels), the source tree.
// A folder counts when it holds assets/. Empty when none does.
std::filesystem::path FindContentRoot();

}  // namespace sf
