// The search on small boards: lines that meet in one board are still counted apart, a looping queue is searched as
// far as it is allowed, a level with no win says so, and a search that runs out of time says it gave up.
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
