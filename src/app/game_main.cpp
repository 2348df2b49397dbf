// `sparkfield-game`, the game program: the game in its window (or headless), started by `sparkfield` in its place.
// It answers the tool commands too, the same way.
#include "app/app.h"
#include "platform/data_folder.h"
#include "app/game_program.h"

int main(int argc, char** argv) {
#ifdef SF_DATA_FROM_PROGRAM
  sf::DataFolder::SetBesideProgram(SF_DATA_FROM_PROGRAM);
#endif
  return sf::RunCommandLine(argc, argv, [](const sf::Options& o, char**) { return sf::PlayGame(o); });
}
