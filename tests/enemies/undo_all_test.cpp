// Creep and worms on one board: holding the restart control takes every turn back, and the board is the one the
// level started with.
#include "enemies/enemy_fixture.h"

namespace sf::test {
namespace {

class UndoAll : public EnemyFixture {
 protected:
  // What the run reports of the board, without the order of each tile's children (a piece that walks away and back
  // comes last among them).
  nlohmann::json Board() const {
    nlohmann::json s = State();
    for (auto& t : s["tiles"]) t.erase("contents");
    return {{"tiles", s["tiles"]}, {"houses", s["houses"]}, {"creep", s["creep"]}, {"worms", s["worms"]}};
  }
};

TEST_F(UndoAll, TakesBackEveryTurnOfCreepAndWorms) {
  PlayText(R"(level 1
towers arc up side
board
  H. .. .+ .+ .+
  c. .. .. .. ..
  .. .. W. w. ..
  .. .+ .~ .+ .+
end
(0,3): house needs=E,W,E
(2,1): worm A head order=1
(3,1): worm A 1
)");
  const nlohmann::json start = Board();
  Place(4, 3);
  Place(3, 3);
  Place(2, 3);
  Settle();
  ASSERT_EQ(host->turnId, 3);
  ASSERT_NE(Board(), start) << "the turns changed the board";
  EXPECT_EQ(CreepCells().size(), 10u);
  EXPECT_EQ(WormCells(), (std::vector<Cells>{{{1, 0}, {2, 0}}}));
  Do("undoall");
  Settle();
  EXPECT_EQ(host->turnId, 0);
  EXPECT_EQ(Board(), start);
}

}  // namespace
}  // namespace sf::test
