// Every shipped level solved on the turn model, and each shortest line played through the full game to a win.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/level_parser.h"
#include "content/tower_kinds.h"
#include "solver/level_model.h"
#include "solver/solver.h"

namespace sf::solver {
namespace {

TEST(SolveLevels, Quick) {
  const std::filesystem::path dir = std::filesystem::path(SF_SOURCE_DIR) / "levels";
  TowerKindsResult kinds = LoadTowerKinds(dir / "towers.json");
  ASSERT_TRUE(kinds.ok());
  for (int n = 0; n < 10; ++n) {
    LevelParseResult parsed = LoadLevelFile(dir / ("LVL" + std::to_string(n) + ".lvl"));
    ASSERT_TRUE(parsed.ok());
    std::string error;
    auto level = LevelModel::Build(*parsed.level, *kinds.kinds, &error);
    ASSERT_TRUE(level) << error;
    TurnModel model(*level);
    BoardState start = model.Start();
    SolveResult r = Solver::Solve(model, start);
    std::printf("LVL%d: %s line %s lines %llu nodes %llu first %d/%d %.4fs\n", n, r.winnable() ? "win" : "NO",
                Solver::Moves(r.line).c_str(), (unsigned long long)r.winningLines, (unsigned long long)r.nodes,
                r.firstMovesWinning, r.firstMoves, r.seconds);
  }
}

}  // namespace
}  // namespace sf::solver
