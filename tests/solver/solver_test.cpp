// The search on small boards: lines that meet in one board are still counted apart, a looping queue is searched as
// far as it is allowed, a tower that flies to its own tile is one move, a level with no win says so, and a search
// that runs out of time says it gave up.
#include <gtest/gtest.h>

#include "solver/level_play.h"
#include "solver/solver.h"

namespace sf::solver::test {
namespace {

SolveResult SolveText(const std::string& text, SolveOptions options = {}) {
  ModelLevel level = LoadModelLevel("LVL20", text);
  if (!level.model) return {};
  const TurnModel model(*level.model);
  return Solver::Solve(model, model.Start(), options);
}

TEST(Solver, LinesThatMeetInOneBoardAreCountedApart) {
  // A side tower on either spark powers the house and the tile next to it; the second tower wins from the other
  // spark or from that tile. Of the four winning lines, the two that use both sparks end in the same board.
  const SolveResult r = SolveText(R"(level 20
towers side side
board
  .. .. .. .. ..
  .. .. .. .. ..
  .+ .. H. .. .+
  .. .. .. .. ..
end
(2,1): house needs=E,E size=1
)");
  ASSERT_TRUE(r.winnable());
  EXPECT_EQ(Solver::Moves(r.line), "0,1;1,1");
  EXPECT_EQ(r.winningLines, 4u);
  EXPECT_EQ(r.firstMoves, 2);
  EXPECT_EQ(r.firstMovesWinning, 2);
}

TEST(Solver, ALoopingQueueIsSearchedUpToTheTowersAllowed) {
  // Every arc leaves the spark it stands on and powers the house once: three are needed.
  const std::string level = R"(level 20
towers arc
loop-towers
board
  .. .. H. .. ..
  .. .+ .. .+ ..
  .. .. .+ .. ..
  .. .. .. .. ..
end
(2,3): house needs=E,E,E size=1
)";
  SolveOptions two;
  two.maxTowers = 2;
  EXPECT_EQ(SolveText(level, two).verdict, SolveResult::Verdict::Unwinnable);
  const SolveResult r = SolveText(level);
  ASSERT_TRUE(r.winnable());
  EXPECT_EQ(r.line.size(), 3u);
}

TEST(Solver, ATowerThatFliesToItsOwnTileIsOneMoveWhereverItIsDroppedAndFollowsItsTile) {
  // The auto-move level (levels/game.json): the arc flies to the tile that starts on (1,1). The horizontal tower on
  // (0,1) or (4,1) slides that tile to (2,1), under the house's arc; built on (1,1) it slides itself there instead,
  // and the arc has nowhere to land.
  const std::string text = R"(level 57
towers horizontal arc
auto-move - (1,1)
board
  .. .. H. .. ..
  .. .. .. .. ..
  .+ .+ .. .. .+
  .. .. .. .. ..
end
(2,3): house needs=E size=1
)";
  ModelLevel level = LoadModelLevel("LVL57", text);
  ASSERT_TRUE(level.model);
  ASSERT_TRUE(level.model->autoMove);
  const TurnModel model(*level.model);
  BoardState s = model.Start();
  EXPECT_EQ(model.ForcedCell(s), -1) << "the horizontal tower is the player's";
  ASSERT_EQ(model.Drop(s, CellIndex(0, 1)), DropResult::Played);
  EXPECT_EQ(model.ForcedCell(s), CellIndex(2, 1));
  EXPECT_EQ(model.Check(s, CellIndex(4, 1)), DropResult::Played) << "dropped anywhere, it lands on its tile";

  const SolveResult r = Solver::Solve(model, model.Start());
  ASSERT_TRUE(r.winnable());
  EXPECT_EQ(Solver::Moves(r.line), "0,1;2,1");
  EXPECT_EQ(r.winningLines, 2u) << "its twenty drops are one move";
  EXPECT_EQ(r.firstMoves, 3);
  EXPECT_EQ(r.firstMovesWinning, 2);

  // Anywhere but the auto-move level the same file is the player's to place.
  std::string elsewhere = text;
  elsewhere.replace(elsewhere.find("level 57"), 8, "level 20");
  EXPECT_GT(SolveText(elsewhere).winningLines, 1u);
}

TEST(Solver, ALevelWithoutAWinAndASearchOutOfTimeSaySo) {
  const std::string dry = R"(level 20
towers side up side up side
loop-towers
board
  .+ .+ .+ .+ .+
  .+ .+ .+ .+ .+
  .+ .+ H. .+ .+
  .+ .+ .+ .+ .+
end
(2,1): house needs=W size=1
)";
  SolveOptions quick;
  quick.maxTowers = 3;
  ModelLevel level = LoadModelLevel("LVL20", dry);
  ASSERT_TRUE(level.model);
  const TurnModel model(*level.model);
  EXPECT_EQ(Solver::FirstWin(model, model.Start(), quick).verdict, SolveResult::Verdict::Unwinnable);
  const SolveResult none = SolveText(dry, quick);
  EXPECT_EQ(none.verdict, SolveResult::Verdict::Unwinnable);
  EXPECT_TRUE(none.line.empty());
  EXPECT_EQ(none.firstMovesWinning, 0);
  EXPECT_GT(none.firstMoves, 10);

  SolveOptions hurried;
  hurried.maxSeconds = 0.001;
  EXPECT_EQ(SolveText(dry, hurried).verdict, SolveResult::Verdict::GaveUp);
}

}  // namespace
}  // namespace sf::solver::test
