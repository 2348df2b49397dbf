// `sparkfield check FILE...`: reads level files (and levels/towers.json, levels/game.json, levels/progress.json) the
// way the game does and says which are fine; progress.json's lists are checked against the level files beside it. Exit code 0 when all are, 1 when any has an error, 2 when no file is given.
// With --design a level file without errors also gets its design warnings (solver/design_lint.h); they fail the run
// only with --strict.
#pragma once

#include <iosfwd>

#include "app/options.h"

namespace sf {

int RunCheckCommand(const Options& options);
// The same, writing "OK FILE" lines to `out` and errors to `err`.
int RunCheckCommand(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace sf
