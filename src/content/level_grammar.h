// The grammar of level files: the settings, the board picture between `board` and `end`, the tile lines and the
// teleporters, read statement by statement into a LevelDescription. One table holds a reader per setting, another a
// reader per content kind; at the end the picture's symbols are matched with the tile lines.
#pragma once

#include "content/level_description.h"
#include "platform/text_reader.h"

namespace sf::level {

// Reads every line of `reader`'s text into `desc`, reporting what is wrong to `reader`. The level rules that need
// the whole level (level_checks.h) are not checked here.
void ReadLevel(TextReader& reader, LevelDescription& desc);

}  // namespace sf::level
