// How `sparkfield` hands the game to the game program (app/game_program.h) found beside it or where it is installed.
#pragma once

namespace sf {

inline constexpr const char* kGameProgramName = "sparkfield-game";

// Replaces this process with the game program, given the same arguments and environment; returns only when it
// cannot be started, with the exit code, after saying why.
int StartGameProgram(char** argv);

}  // namespace sf
