// The command line of both programs: parses it, runs a tool command or the game, and makes sure what was printed
// arrived. `playGame` is the game itself: the game program plays it in place, `sparkfield` starts that program.
#pragma once

#include "app/options.h"

namespace sf {

using GameEntry = int (*)(const Options& options, char** argv);

// Returns the process exit code.
int RunCommandLine(int argc, char** argv, GameEntry playGame);

}  // namespace sf
