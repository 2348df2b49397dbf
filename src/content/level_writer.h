// Writes a LevelDescription back as level-file text, the way a person would write it: settings, the board picture,
// a tile line only where the picture cannot say what the tile holds, then the teleporters. Given the text it was read
// from, it keeps every line (comments, blank lines, order) whose content did not change and rewrites only the rest.
#pragma once

#include <string>
#include <string_view>

#include "content/level_description.h"

namespace sf {

// The level as a new file.
std::string WriteLevel(const LevelDescription& level);

// The level as an edit of `original`, the text that `originalLevel` was read from: lines describing what did not
// change are kept byte for byte, changed ones are rewritten in place with their trailing comments, removed ones go,
// and what is new comes beside its kind (settings before the board, tile lines after the last tile line).
std::string WriteLevel(const LevelDescription& level, std::string_view original, const LevelDescription& originalLevel);

// Whether two descriptions make the same level: every setting, tile and child, ignoring where they were written.
bool SameLevel(const LevelDescription& a, const LevelDescription& b);
// The same for one tile.
bool SameTile(const level::Tile& a, const level::Tile& b);

namespace level {

// The tile line's text after "(x,y): " for a tile's children, e.g. "house needs=E size=1; energy".
std::string ContentsText(const std::vector<Content>& children);
// The two-character board symbol for a tile; `needsLine` tells whether the symbol alone cannot say what it holds.
std::string TileSymbol(const Tile& tile, bool* needsLine = nullptr);

}  // namespace level

}  // namespace sf
