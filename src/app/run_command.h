// `sparkfield run LEVEL [--moves ACTIONS] [--trace]`: plays a level headless from a script of pointer actions and
// prints the state of the board as JSON.
#pragma once

#include "app/options.h"

namespace sf {

int RunRunCommand(const Options& options);

}  // namespace sf
