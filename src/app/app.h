// Runs the game or a tool command with the parsed options; returns the process exit code.
#pragma once

#include "app/options.h"

namespace sf {

int RunApp(const Options& options);

}  // namespace sf
