// How `sparkfield` hands the game to the game program (app/game_program.h) found beside it or where it is installed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sf {

inline constexpr const char* kGameProgramName = "sparkfield-game";

// Where the game program may be, in the order tried: beside this program (a build folder), then where an install
// puts it relative to its bin folder. Empty when this program's own folder is unknown.
std::vector<std::filesystem::path> GameProgramPlaces(const std::filesystem::path& programDir);

// Replaces this process with the game program, given the same arguments and environment; returns only when it
// cannot be started, with the exit code, after saying why.
int StartGameProgram(char** argv);

}  // namespace sf
