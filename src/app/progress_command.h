// `sparkfield progress`: loads the progress store as the game does and prints it as one JSON object.
#pragma once

#include "app/options.h"

namespace sf {

// Returns the exit code: 0 when the store was loaded (a refused save file included), 1 when the game's settings
// cannot be read, 2 for a wrong command line.
int RunProgressCommand(const Options& options);

}  // namespace sf
