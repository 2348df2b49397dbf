// `sparkfield`, the program players and scripts start: the tool commands run here, and the game itself is handed to
// the game program (sparkfield-game), so no tool command loads the window's libraries.
#include "app/app.h"
#include "platform/data_folder.h"
#include "app/game_launcher.h"

int main(int argc, char** argv) {
#ifdef SF_DATA_FROM_PROGRAM
  sf::DataFolder::SetBesideProgram(SF_DATA_FROM_PROGRAM);
#endif
  return sf::RunCommandLine(argc, argv, [](const sf::Options&, char** args) { return sf::StartGameProgram(args); });
}
