// The search's shortcuts: a board called lost has no win within the towers it was given (checked by playing every
// line from it on the shipped levels), and boards that differ only in what no later turn reads share a key while
// boards that play differently do not.
#include <gtest/gtest.h>

#include "platform/random.h"
#include "solver/board_pruning.h"
#include "solver/level_play.h"
#include "solver/solver.h"

namespace sf::solver::test {
namespace {

// Whether some line of at most `towers` drops wins from `s`, by playing every one.
bool AnyWin(const TurnModel& model, const BoardState& s, int towers) {
  if (s.won) return true;
  if (towers == 0 || model.NextKind(s) < 0) return false;
  const int forced = model.ForcedCell(s);
  for (int cell = 0; cell < kTiles; ++cell) {
    BoardState child = s;
    if ((forced >= 0 && cell != forced) || model.Drop(child, cell) != DropResult::Played) continue;
    if (AnyWin(model, child, towers - 1)) return true;
  }
  return false;
}

TEST(BoardPruning, ABoardCalledLostHasNoWinInTheTowersLeft) {
  int lost = 0;
  for (const std::string& scene : ShippedLevels()) {
    ModelLevel level = LoadModelLevel(scene);
    ASSERT_TRUE(level.model) << scene;
    const TurnModel model(*level.model);
    const BoardPruning pruning(*level.model);
    Random random(11);
    for (int line = 0; line < 6; ++line) {
      BoardState s = model.Start();
      while (!s.won && model.NextKind(s) >= 0) {
        for (int towers = 1; towers <= 3; ++towers)
          if (pruning.CannotWin(s, towers)) {
            ++lost;
            ASSERT_FALSE(AnyWin(model, s, towers)) << scene << " after " << int{s.placed} << " towers, " << towers << " left";
          }
        std::vector<int> moves;
        for (int cell = 0; cell < kTiles; ++cell)
          if (model.Check(s, cell) == DropResult::Played) moves.push_back(cell);
        if (moves.empty()) break;
        model.Drop(s, moves[static_cast<size_t>(random.Range(0, static_cast<int>(moves.size())))]);
      }
    }
  }
  EXPECT_GT(lost, 100) << "random lines reach lost boards often";
}

TEST(BoardPruning, ReasonsABoardIsLost) {
  const struct {
    const char* what;
    const char* level;
    bool lost;
  } cases[] = {
      {"no tile carries water", R"(level 20
towers side
board
  .. .. .. .. ..
  .. .. .. .. ..
  .+ .. H. .. ..
  .. .. .. .. ..
end
(2,1): house needs=W size=1
)", true},
      {"a puddle somewhere", R"(level 20
towers side
board
  .~ .. .. .. ..
  .. .. .. .. ..
  .+ .. H. .. ..
  .. .. .. .. ..
end
(2,1): house needs=W size=1
)", false},
      {"two needs, one tower", R"(level 20
towers side
board
  .. .. .. .. ..
  .. .. .. .. ..
  .+ .. H. .. .+
  .. .. .. .. ..
end
(2,1): house needs=E,E size=1
)", true},
      {"two needs, one tower and a mine to light", R"(level 20
towers side
board
  .. .. .. .. ..
  .. .. M. .. ..
  .+ .. H. .. .+
  .. .. .. .. ..
end
(2,1): house needs=E,E size=1
)", false},
      {"a house smothered by creep", R"(level 20
towers side side
board
  .. .. .. .. ..
  .. .. .. .. ..
  .+ .. H. .. .+
  .. .. .. .. ..
end
(2,1): house needs=E creep size=1
)", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ModelLevel level = LoadModelLevel("LVL20", c.level);
    ASSERT_TRUE(level.model);
    const TurnModel model(*level.model);
    const BoardPruning pruning(*level.model);
    EXPECT_EQ(pruning.CannotWin(model.Start(), 8), c.lost);
  }
}

TEST(BoardPruning, BoardsThatPlayAlikeShareAKey) {
  ModelLevel level = LoadModelLevel("LVL20", R"(level 20
towers side side side
board
  .. .. .. .. ..
  .. .. .. .. ..
  .+ .. H. .. .~
  .+ .. .. .. ..
end
(2,1): house needs=E,W,E size=1
)");
  ASSERT_TRUE(level.model);
  const TurnModel model(*level.model);
  const BoardPruning pruning(*level.model);
  BoardState a = model.Start();
  ASSERT_EQ(model.Drop(a, CellIndex(0, 1)), DropResult::Played);
  BoardState water = a;
  ASSERT_EQ(model.Drop(water, CellIndex(4, 1)), DropResult::Played);
  EXPECT_NE(pruning.Key(a).a, pruning.Key(water).a) << "a water delivery is not an energy one";

  // The same deliveries in another order, and a worm's claim left over from the turn before.
  BoardState x = model.Start(), y = x;
  x.houses[0].Deliver(1);
  x.houses[0].Deliver(-1);
  y.houses[0].Deliver(-1);
  y.houses[0].Deliver(1);
  y.targetsTurn = 3;
  y.targets[0] = 7;
  y.targetCount = 1;
  EXPECT_EQ(pruning.Key(x).a, pruning.Key(y).a);
  BoardState more = a;
  more.houses[0].Deliver(1);  // a second energy: the house still lacks water
  EXPECT_NE(pruning.Key(a).a, pruning.Key(more).a);
  BoardState extra = more;
  extra.houses[0].Deliver(1);  // a third energy counts for nothing
  EXPECT_EQ(pruning.Key(more).a, pruning.Key(extra).a);
}

}  // namespace
}  // namespace sf::solver::test
