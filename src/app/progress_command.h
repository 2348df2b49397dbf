// `sparkfield progress`: loads the progress store as the game does and prints how far the player is, or with --json
// the whole store as one JSON object.
#pragma once

#include "app/options.h"

namespace sf {

// The version of `progress --json`'s object (its "format" field): raised when a field changes meaning or goes away.
inline constexpr int kProgressJsonFormat = 1;

// Returns the exit code: 0 when the store was loaded (a refused save file included), 1 when the game's settings
// cannot be read, 2 for a wrong command line.
int RunProgressCommand(const Options& options);

}  // namespace sf
