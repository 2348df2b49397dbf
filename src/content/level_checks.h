// The rules a whole level keeps, whoever made its description (the parser, or a tool that writes levels): a tile holds
// at most one energy and one water field; every worm has one head and segments numbered 1, 2, ... that form a chain
// of neighbouring tiles; a final switch has its row of four stones; a looping queue names a tower; a file named
// "LVL<n>.lvl" describes level n.
#pragma once

#include "content/level_description.h"
#include "platform/text_reader.h"

namespace sf::level {

// Reports every rule `desc` breaks to `errors`, at the places its contents were written; ties each worm's head to
// its segments in order.
void CheckLevel(LevelDescription& desc, TextReader& errors);

}  // namespace sf::level
