// Every shipped level proved winnable on the turn model, and its shortest line played through the full game (the
// pointer path of `sparkfield run`) to a win; and the set as a whole is a set of puzzles: past the first levels none
// is won in one move, and none is won by luck alone more than rarely.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <set>

#include "solver/level_play.h"
#include "solver/solver.h"

namespace sf::solver::test {
namespace {

class SolveLevels : public ::testing::TestWithParam<std::string> {};

TEST_P(SolveLevels, TheShortestLineWinsInTheGame) {
  const std::string& scene = GetParam();
  ModelLevel level = LoadModelLevel(scene);
  ASSERT_TRUE(level.model);
  const TurnModel model(*level.model);
  const SolveResult r = Solver::Solve(model, model.Start());
  ASSERT_TRUE(r.winnable()) << scene << " cannot be won";
  ASSERT_FALSE(r.line.empty());
  EXPECT_GE(r.winningLines, 1u);
  EXPECT_GE(r.firstMovesWinning, 1);
  EXPECT_EQ(Solver::Moves(Solver::FirstWin(model, model.Start()).line), Solver::Moves(r.line))
      << "the hint's quick search finds the same line";

  GameSide game;
  std::string error;
  ASSERT_TRUE(game.Open(scene, &error)) << error;
  const std::string moves = Solver::Moves(r.line);
  for (size_t i = 0; i < r.line.size(); ++i) {
    EXPECT_FALSE(game.runner.won()) << scene << " " << moves << ": won before tower " << i + 1;
    ASSERT_TRUE(game.Do(LevelModel::CellName(r.line[i]), &error)) << scene << " " << moves << ": " << error;
  }
  EXPECT_TRUE(game.runner.won()) << scene << " " << moves << " does not win in the game";
}

// A level whose random lines win more often than this is won by luck, not thought.
constexpr double kMostRandomShare = 0.10;
// The levels allowed to be won by luck: the first three teach the drag itself with one or two towers and one or two
// tiles to drop them on, where a new idea is meant to be hard to lose. A level leaves this list once it is
// redesigned below the share; the test says so when one already is.
const std::set<std::string> kLuckyLevels = {"LVL0", "LVL1", "LVL2"};

TEST(ShippedSet, PastTheFirstLevelsNoneIsWonInOneMoveOrByLuck) {
  std::vector<std::string> oneMove, lucky, listedButFine;
  for (const std::string& scene : ShippedLevels()) {
    ModelLevel level = LoadModelLevel(scene);
    ASSERT_TRUE(level.model) << scene;
    const TurnModel model(*level.model);
    const SolveResult r = Solver::Solve(model, model.Start());
    if (!r.winnable()) continue;  // the test above names it
    const std::string figures = fmt::format("{} ({} towers, {:.2f}% of random lines win)", scene, r.line.size(),
                                            100 * r.randomShare);
    // A warp level and the final level carry the number of a level far into the game.
    if (level.model->levelNumber > 2 && r.line.size() <= 1) oneMove.push_back(figures);
    const bool listed = kLuckyLevels.count(scene) > 0;
    if (r.randomShare > kMostRandomShare && !listed) lucky.push_back(figures);
    if (r.randomShare <= kMostRandomShare && listed) listedButFine.push_back(figures);
  }
  EXPECT_TRUE(oneMove.empty()) << "won in one move after level 2: " << fmt::format("{}", fmt::join(oneMove, "; "));
  EXPECT_TRUE(lucky.empty()) << "won by more than " << 100 * kMostRandomShare
                             << "% of random lines: " << fmt::format("{}", fmt::join(lucky, "; "));
  EXPECT_TRUE(listedButFine.empty()) << "no longer won by luck; take them off kLuckyLevels: "
                                     << fmt::format("{}", fmt::join(listedButFine, "; "));
}

INSTANTIATE_TEST_SUITE_P(Shipped, SolveLevels, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
}  // namespace sf::solver::test
