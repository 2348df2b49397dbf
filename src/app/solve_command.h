// `sparkfield solve [LEVEL...] [--json] [--stats] [--max-seconds S] [--max-towers N]`: proves levels winnable on the
// turn model and prints each one's shortest winning line in `sparkfield run`'s move syntax, or its difficulty table.
#pragma once

#include <iosfwd>

#include "app/options.h"

namespace sf {

int RunSolveCommand(const Options& options);
int RunSolveCommand(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace sf
