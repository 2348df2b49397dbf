// The search on small boards: lines that meet in one board are still counted apart, a looping queue is searched as
// far as it is allowed, a tower that flies to its own tile is one move, a level with no win says so, a search that
// runs out of time says it gave up, and the share of random lines is what random players win.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include "platform/random.h"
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

uint64_t FirstWinBoards(const std::string& text, const SolveOptions& options) {
  ModelLevel level = LoadModelLevel("LVL20", text);
  const TurnModel model(*level.model);
  return Solver::FirstWin(model, model.Start(), options).nodes;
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

TEST(Solver, ALevelWithoutAWinAndASearchCutShortSaySo) {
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
  ModelLevel level = LoadModelLevel("LVL20", dry);
  ASSERT_TRUE(level.model);
  const TurnModel model(*level.model);
  EXPECT_EQ(Solver::FirstWin(model, model.Start()).verdict, SolveResult::Verdict::Unwinnable);
  const SolveResult none = SolveText(dry);
  EXPECT_EQ(none.verdict, SolveResult::Verdict::Unwinnable);
  EXPECT_TRUE(none.line.empty());
  EXPECT_EQ(none.firstMovesWinning, 0);
  EXPECT_GT(none.firstMoves, 10);
  EXPECT_EQ(none.nodes, 0u) << "no tile will ever carry water: lost before a single drop is searched";

  // A puddle in the corner: water can come, so every board has to be searched.
  std::string puddle = dry;
  puddle.replace(puddle.find(".+"), 2, ".~");
  const struct {
    const char* what;
    SolveOptions options;
    SolveResult::Limit limit;
  } cuts[] = {
      {"time", {.maxSeconds = 0.001}, SolveResult::Limit::Time},
      {"boards", {.maxBoards = 500}, SolveResult::Limit::Boards},
      {"memory", {.maxBytes = 64 << 10}, SolveResult::Limit::Memory},
  };
  for (const auto& c : cuts) {
    SCOPED_TRACE(c.what);
    const SolveResult r = SolveText(puddle, c.options);
    EXPECT_EQ(r.verdict, SolveResult::Verdict::GaveUp);
    EXPECT_EQ(r.stoppedBy, c.limit);
    if (c.options.maxBoards) {
      EXPECT_LE(r.nodes, c.options.maxBoards);
    }
    EXPECT_LE(r.bytes, c.options.maxBytes);
  }
  const std::atomic<bool> stop{true};
  ModelLevel wet = LoadModelLevel("LVL20", puddle);
  ASSERT_TRUE(wet.model);
  const TurnModel wetModel(*wet.model);
  EXPECT_EQ(Solver::FirstWin(wetModel, wetModel.Start(), {.stop = &stop}).stoppedBy, SolveResult::Limit::Stopped);

  // A win found, and the counts cut short by their cap: the line stands, the counts are not given as if complete.
  // The puddle beside the house: every side tower on water waters it once.
  const std::string won = R"(level 20
towers side up side up side
loop-towers
board
  .+ .+ .+ .+ .+
  .+ .+ .+ .+ .+
  .~ .+ H. .+ .+
  .+ .+ .+ .+ .+
end
(2,1): house needs=W,W,W size=1
)";
  SolveOptions few;
  few.maxTowers = 5;
  const SolveResult full = SolveText(won, few);
  ASSERT_TRUE(full.winnable());
  ASSERT_TRUE(full.countsDone);
  // A cap the verdict's search keeps under and the count's does not.
  const uint64_t verdictBoards = FirstWinBoards(won, few), countBoards = full.nodes - verdictBoards;
  ASSERT_LT(verdictBoards, countBoards);
  few.maxBoards = countBoards - 1;
  const SolveResult cut = SolveText(won, few);
  EXPECT_TRUE(cut.winnable());
  EXPECT_EQ(Solver::Moves(cut.line), Solver::Moves(full.line));
  EXPECT_FALSE(cut.countsDone);
  EXPECT_EQ(cut.stoppedBy, SolveResult::Limit::Boards);
  EXPECT_EQ(cut.winningLines, 0u);
}

// Plays `lines` random lines the plain way, one drop after another, each on a cell picked with even odds among those
// the game plays as a turn; the share that wins.
double PlayRandomLines(const TurnModel& model, int lines, uint64_t seed, int maxTowers = 8) {
  Random random(seed);
  const int limit = std::min<int>(static_cast<int>(model.level().queue.size()), maxTowers);
  int won = 0;
  for (int i = 0; i < lines; ++i) {
    BoardState s = model.Start();
    while (!s.won && s.placed < limit) {
      std::vector<int> moves;
      const int forced = model.ForcedCell(s);
      for (int cell = 0; cell < kTiles; ++cell)
        if ((forced < 0 || cell == forced) && model.Check(s, cell) == DropResult::Played) moves.push_back(cell);
      if (moves.empty()) break;
      model.Drop(s, moves[static_cast<size_t>(random.Range(0, static_cast<int>(moves.size())))]);
    }
    won += s.won;
  }
  return static_cast<double>(won) / lines;
}

TEST(Solver, TheShareOfRandomLinesIsTheChanceThatAPlayerWhoPicksAnyTakenDropWins) {
  struct Case {
    const char* what;
    const char* level;
    double share;
  };
  const Case cases[] = {
      // Two sparks, one under the house's arc: half the first drops win.
      {"one of two drops", R"(level 20
towers arc
board
  .. .. H. .. ..
  .. .. .. .. ..
  .. .. .+ .. .+
  .. .. .. .. ..
end
(2,3): house needs=E size=1
)", 0.5},
      // The crystal refuses the spark beside it, so the one drop left wins.
      {"a refused drop is no move", R"(level 20
towers arc
board
  .. .. H. .. X.
  .. .. .. .. ..
  .. .. .+ .. .+
  .. .. .. .. ..
end
(2,3): house needs=E size=1
)", 1.0},
      // The house needs two sparks. The far spark's arc reaches no house; the near one's lights the house once and
      // leaves two sparks that finish it, beside the far one that does not: a third of the lines win.
      {"a line whose towers run out loses", R"(level 20
towers arc arc
board
  .. .. .. .. ..
  .. .. H. .. ..
  .. .. .. .. ..
  .+ .. .+ .. ..
end
(2,2): house needs=E,E size=1
)", 1.0 / 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ModelLevel level = LoadModelLevel("LVL20", c.level);
    ASSERT_TRUE(level.model);
    const TurnModel model(*level.model);
    const SolveResult r = Solver::Solve(model, model.Start());
    EXPECT_DOUBLE_EQ(r.randomShare, c.share);
    EXPECT_NEAR(r.randomShare, PlayRandomLines(model, 4000, 7), 0.03);
  }

  // On shipped levels (a looping queue, the rocket's rocks and slides, the auto-move level) the exact share and
  // thousands of played lines agree within their sampling error.
  for (const char* scene : {"LVL18", "LVL40", "LVL57"}) {
    SCOPED_TRACE(scene);
    ModelLevel level = LoadModelLevel(scene);
    ASSERT_TRUE(level.model);
    const TurnModel model(*level.model);
    const double exact = Solver::Solve(model, model.Start()).randomShare;
    const int lines = 6000;
    const double played = PlayRandomLines(model, lines, 1);
    EXPECT_NEAR(played, exact, 4.5 * std::sqrt(exact * (1 - exact) / lines) + 1.0 / lines) << "exact " << exact;
  }
}

}  // namespace
}  // namespace sf::solver::test
