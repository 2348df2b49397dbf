// The game program, `sparkfield-game`: the game in a window (or headless, for screenshots), with everything the
// window needs linked in. `sparkfield` runs the tool commands itself and starts this program for the game, so a
// tool command never waits for the window's libraries to load.
#pragma once

#include "app/options.h"

namespace sf {

// Plays the game as the options say; returns the process exit code.
int PlayGame(const Options& options);

}  // namespace sf
