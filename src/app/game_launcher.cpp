#include "app/game_launcher.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_start.h"
#include "platform/system.h"

// The install names the game program's place relative to the bin folder; a build without it only looks beside.
#ifndef SF_GAME_FROM_BIN
#define SF_GAME_FROM_BIN ""
#endif

namespace sf {

namespace fs = std::filesystem;

namespace {

// Where the game program may be, in the order tried: beside this program (a build folder), then where an install
// puts it relative to its bin folder. Empty when this program's own folder is unknown.
std::vector<fs::path> GameProgramPlaces(const fs::path& programDir) {
  if (programDir.empty()) return {};
  std::vector<fs::path> places = {programDir / kGameProgramName};
  if (const fs::path installed = SF_GAME_FROM_BIN; !installed.empty())
    places.push_back((programDir / installed).lexically_normal());
  return places;
}

}  // namespace

int StartGameProgram(char** argv) {
  const std::vector<fs::path> places = GameProgramPlaces(system::ProgramDirectory());
  std::string looked;
  for (const fs::path& place : places) {
    if (::access(place.c_str(), X_OK) != 0) {
      looked += "\n  " + place.string();
      continue;
    }
    ::execv(place.c_str(), argv);
    ReportFailure("cannot start the game program " + place.string() + ": " + std::strerror(errno));
    return 1;
  }
  ReportFailure(std::string("cannot find the game program (") + kGameProgramName + "); looked in:" +
                (looked.empty() ? std::string(" nowhere (this program's own folder is unknown)") : looked));
  return 1;
}

}  // namespace sf
