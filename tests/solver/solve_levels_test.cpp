// Every shipped level proved winnable on the turn model, and its shortest line played through the full game (the
// pointer path of `sparkfield run`) to a win.
#include <gtest/gtest.h>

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

INSTANTIATE_TEST_SUITE_P(Shipped, SolveLevels, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
}  // namespace sf::solver::test
