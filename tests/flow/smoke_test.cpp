/*
 * Plays a single placement on a small board, then prints the log and final snapshot instead of
 * comparing them.
 */
#include "flow/play_fixture.h"

namespace sf::test {
namespace {

class Smoke : public PlayFixture {};

TEST_F(Smoke, PlaceOneTower) {
  AddLevel({1, "One", {0, 0}, false, false, false, [](PlayFixture& f) {
              f.AddField(1, 1, 1);
              f.AddField(2, 1, 1);
              f.AddHouse(3, 1, {1});
            }});
  Play("LVL1");
  Place(1, 1);
  // Place returns at release, before the tower lands, so the turn must finish before printing.
  Settle();
  for (auto& l : Lines()) std::printf("%s\n", l.c_str());
  std::printf("%s\n", runner.Snapshot().dump().c_str());
}

}  // namespace
}  // namespace sf::test
