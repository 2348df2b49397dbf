// `sparkfield-game`, the game program: the game in its window (or headless), started by `sparkfield` in its place.
// It answers the tool commands too, the same way.
#include "app/app.h"
#include "app/game_program.h"

int main(int argc, char** argv) {
  return sf::RunCommandLine(argc, argv, [](const sf::Options& o, char**) { return sf::PlayGame(o); });
}
