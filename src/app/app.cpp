#include "app/app.h"

#include <cstdio>

#include "app/progress_command.h"

namespace sf {

int RunApp(const Options& options) {
  if (options.command == "progress") return RunProgressCommand(options);
  if (!options.command.empty()) {
    std::fprintf(stderr, "sparkfield: the '%s' command is not available yet\n", options.command.c_str());
    return 2;
  }
  std::fprintf(stderr, "sparkfield: no window backend yet\n");
  return 1;
}

}  // namespace sf
