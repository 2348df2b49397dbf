#include "app/app.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "app/check_command.h"
#include "app/command_line_table.h"
#include "app/game_start.h"
#include "app/progress_command.h"
#include "app/run_command.h"
#include "app/solve_command.h"

namespace sf {

namespace {

// Tool commands, one function each, by name.
using Command = int (*)(const Options&);
const std::map<std::string, Command>& Commands() {
  static const std::map<std::string, Command> commands = {
      {"check", RunCheckCommand},
      {"progress", RunProgressCommand},
      {"run", RunRunCommand},
      {"solve", RunSolveCommand},
  };
  return commands;
}

// What was printed must have arrived: a full disk or a closed pipe on standard output is a failure, not a success.
int Finish(int status) {
  const bool flushed = std::fflush(stdout) == 0;
  if (!flushed || std::ferror(stdout)) {
    // An earlier write's reason is gone by now; only the last one's is known.
    if (!flushed) std::fprintf(stderr, "sparkfield: cannot write to standard output: %s\n", std::strerror(errno));
    else std::fputs("sparkfield: cannot write to standard output; what was printed is incomplete\n", stderr);
    return status != 0 ? status : 1;
  }
  return status;
}

int RunOptions(const Options& o, char** argv, GameEntry playGame) {
  if (o.command.empty()) return playGame(o, argv);
  const auto& commands = Commands();
  if (auto it = commands.find(o.command); it != commands.end()) return it->second(o);
  ReportFailure("the '" + o.command + "' command is not available yet");
  return 2;
}

}  // namespace

int RunCommandLine(int argc, char** argv, GameEntry playGame) {
  ParseResult parsed = ParseOptions(argc, argv);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "sparkfield: %s\nTry 'sparkfield --help'.\n", parsed.error.c_str());
    return 2;
  }
  const Options& o = parsed.options;
  if (o.help) {
    std::fputs(CommandHelpText(o.command).c_str(), stdout);
    return Finish(0);
  }
  if (o.version) {
    std::fputs(VersionText().c_str(), stdout);
    return Finish(0);
  }
  // Anything buffered would be lost when the game program takes this process's place.
  std::fflush(stdout);
  return Finish(RunOptions(o, argv, playGame));
}

}  // namespace sf
