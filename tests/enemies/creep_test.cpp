// Creep through the turn cycle: one ring per turn and exactly that ring taken back by an undo, the tiles it never
// covers, houses it spares or overruns, fields it hides, the wrapping edge, and a level that runs past the five turns a
// creep level is planned for.
#include "enemies/enemy_fixture.h"

namespace sf::test {
namespace {

class Creep : public EnemyFixture {};

TEST_F(Creep, GrowsOneRingPerTurnAndAnUndoTakesBackOnlyTheLastRing) {
  PlayText(R"(level 1
towers arc arc
board
  .. .. .. .. H.
  .. .. .+ .. ..
  .. .. c. .. ..
  .+ .. .. .. .+
end
(4,3): house needs=W,W,W
)");
  Place(0, 0);
  Settle();
  const Cells ring1{{2, 2}, {1, 1}, {2, 1}, {3, 1}, {2, 0}};
  EXPECT_EQ(CreepCells(), ring1);
  EXPECT_FALSE(ShowsField(2, 2)) << "creep hides the field it covers";
  EXPECT_FALSE(TileAt(2, 2)->CanBuild());
  EXPECT_EQ(TileAt(2, 2)->powerLvl, 1) << "the kind stays under the creep";

  Place(4, 0);
  Settle();
  EXPECT_EQ(CreepCells(), (Cells{{2, 3},
                                 {1, 2}, {2, 2}, {3, 2},
                                 {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1},
                                 {1, 0}, {2, 0}, {3, 0}}))
      << "towers are never covered";

  Do("undo");
  Settle();
  EXPECT_EQ(host->turnId, 1);
  EXPECT_EQ(CreepCells(), ring1);
  Do("undo");
  Settle();
  EXPECT_EQ(CreepCells(), (Cells{{2, 1}}));
  EXPECT_TRUE(ShowsField(2, 2)) << "the undo shows the field again";
  EXPECT_TRUE(TileAt(2, 2)->CanBuild());
}

TEST_F(Creep, TwoPiecesBesideOneFreeTileGrowOnePieceThere) {
  PlayText(R"(level 1
towers arc
board
  .. .. .. .. H.
  R. R. .. R. R.
  R. c. .. c. R.
  .+ R. R. R. .+
end
(4,3): house needs=W,W,W
)");
  Place(4, 0);
  Settle();
  EXPECT_EQ(CreepCells(), (Cells{{1, 1}, {2, 1}, {3, 1}}));
  EXPECT_EQ(CreepPiecesOn(2, 1), 1);
}

TEST_F(Creep, NeverCoversRocksTowersWormsOrAHiddenTile) {
  PlayText(R"(level 1
towers arc
board
  .. .. .. .. H.
  .. .. R. .. ..
  .. T. c. W. ..
  .+ .. -- .. .+
end
(4,3): house needs=W,W,W
(1,1): tower arc
(3,1): worm A head moves=0
)");
  Place(4, 0);
  Settle();
  EXPECT_EQ(CreepCells(), (Cells{{2, 1}}));
  EXPECT_EQ(CreepPiecesOn(2, 0), 0) << "nothing grows under a hidden tile";
}

TEST_F(Creep, SparesAPoweredHouseAndOverrunsAnUnpoweredOneUntilTheUndo) {
  PlayText(R"(level 1
towers arc
board
  .. .. .. .. H.
  .. H. .. .. ..
  H. c. H. .. ..
  .+ R. .. .. .+
end
(4,3): house needs=W,W,W
(1,2): house
(0,1): house needs=E creep
(2,1): house needs=E
)");
  auto creeped = [this](int x, int y) {
    const nlohmann::json state = State();
    for (const auto& h : state["houses"])
      if (h["x"] == x && h["y"] == y) return h["creeped"].get<bool>();
    ADD_FAILURE() << "no house at " << x << "," << y;
    return false;
  };
  ASSERT_TRUE(creeped(0, 1)) << "the level starts it smothered";
  Place(4, 0);
  Settle();
  EXPECT_EQ(CreepCells(), (Cells{{0, 1}, {1, 1}, {2, 1}})) << "the powered house above is spared";
  EXPECT_FALSE(creeped(1, 2));
  EXPECT_TRUE(creeped(2, 1));
  EXPECT_TRUE(creeped(0, 1));
  Do("undo");
  Settle();
  EXPECT_EQ(CreepCells(), (Cells{{1, 1}}));
  EXPECT_FALSE(creeped(2, 1));
  EXPECT_TRUE(creeped(0, 1)) << "the undo gives a house back the state it had, smothered from the start";
}

// A house that power is on its way to is never overrun. No real turn meets one (every landing delivers before the
// turn runs), so the piece is asked directly.
TEST_F(Creep, APendingHouseIsSpared) {
  PlayText(R"(level 1
towers arc
board
  .. .. .. .. H.
  .. R. .. .. ..
  R. c. H. .. ..
  .+ R. .. .. .+
end
(4,3): house needs=W,W,W
(2,1): house needs=E
)");
  auto* creep = On<CreepSpreading>(1, 1);
  HouseScript* house = TileAt(2, 1)->GetHouse();
  ASSERT_TRUE(creep && house);
  house->pendingPowered = true;
  creep->Turn(3);
  EXPECT_EQ(CreepPiecesOn(2, 1), 0);
  EXPECT_FALSE(house->IsCreeped());
  house->pendingPowered = false;
  creep->Turn(3);
  EXPECT_EQ(CreepPiecesOn(2, 1), 1);
  EXPECT_TRUE(house->IsCreeped());
}

TEST_F(Creep, CrossesTheEdgeOnlyOnABoardThatWraps) {
  for (const bool wraps : {false, true}) {
    SCOPED_TRACE(wraps ? "edge-loop" : "flat");
    PlayText(std::string("level ") + (wraps ? "2" : "3") + (wraps ? "\nedge-loop" : "") + R"(
towers arc
board
  .. .. .. .+ H.
  R. .. .. .. ..
  c. R. .. .. ..
  R. .. .. .. ..
end
(4,3): house needs=W,W,W
)");
    Place(3, 3);
    Settle();
    EXPECT_EQ(CreepCells(), wraps ? (Cells{{0, 1}, {4, 1}}) : (Cells{{0, 1}})) << "from the left edge to the right one";
  }
}

TEST_F(Creep, APieceABombBlewAwayNeitherSpreadsNorBlocksUntilTheBombIsUndone) {
  PlayText(R"(level 1
towers bomb arc
board
  .. .. .. .. H.
  .. .. .+ .. ..
  .. .. c. .. ..
  .. .. .. .. .+
end
(4,3): house needs=W,W,W
)");
  Place(2, 2);
  Settle();
  EXPECT_EQ(CreepCells(), Cells{});
  EXPECT_FALSE(TileAt(2, 1)->IsBlocked());
  EXPECT_EQ(CreepPiecesOn(2, 1), 0);
  Do("undo");
  Settle();
  EXPECT_EQ(CreepCells(), (Cells{{2, 1}}));
  Place(4, 0);
  Settle();
  EXPECT_EQ(CreepCells(), (Cells{{2, 2}, {1, 1}, {2, 1}, {3, 1}, {2, 0}}));
}

// A corridor keeps the creep to one new tile per turn, so seven towers play it past the five turns planned for.
TEST_F(Creep, ALevelPlayedPastFiveTurnsKeepsAndUndoesEveryTurnsGrowth) {
  PlayText(R"(level 1
towers arc
loop-towers
board
  c. .. .. .. ..
  R. R. R. R. ..
  .+ .+ .+ .+ ..
  .+ .+ .+ H. ..
end
(3,0): house needs=W,W
)");
  for (const auto& [x, y] : Cells{{3, 1}, {0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}) Place(x, y);
  Settle();
  EXPECT_EQ(host->turnId, 7);
  const Cells all{{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {4, 2}, {4, 1}, {4, 0}};
  EXPECT_EQ(CreepCells(), all);
  Do("undo");
  Settle();
  EXPECT_EQ(CreepCells(), Cells(all.begin(), all.end() - 1)) << "turn 6's growth is taken back";
  Do("undoall");
  Settle();
  EXPECT_EQ(host->turnId, 0);
  EXPECT_EQ(CreepCells(), (Cells{{0, 3}}));
}

}  // namespace
}  // namespace sf::test
