// The turn model against the full game: random lines of drops (on tiles that take the tower and on tiles that do
// not), taps and holds of the restart control, played through the model and through the game's pointer path; after
// every action the game's board, read back, must equal the model's, field by field. SF_DIFF_LINES sets the number
// of lines per level (a few by default; run it with thousands by hand).
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "solver/level_play.h"
#include "solver/model_game.h"

namespace sf::solver::test {
namespace {

// Boards that put the rules the first levels barely touch to work: mine chains, wrapping slides, rocks and bombs,
// the level's own towers and an opened warp switch, creep against houses and bombs, two worms on a wrapping board,
// towers that fly to tiles a slide has moved, and a looping queue in creep-interface mode.
struct Fixture {
  const char* name;
  const char* text;
};

const Fixture kFixtures[] = {
    {"MinesBoard", R"(level 91
towers arc side up side arc
board
  H. M+ .. M~ ..
  .+ M. .~ M. .+
  .~ .+ M. .+ .~
  .+ .~ .+ .~ H.
end
(0,3): house needs=E,W,E size=1
(4,0): house needs=W,W size=1
)"},
    {"SlidesBoard", R"(level 92
towers horizontal vertical side up vertical
edge-loop
board
  .+ H. .~ .+ .~
  .~ .+ .* .~ .+
  .+ .~ .+ H. .~
  .~ .+ .~ .+ --
end
(1,3): house needs=E,W size=-1
(3,1): house needs=W,E,E size=2
)"},
    {"RocksBoard", R"(level 93
towers bomb arc bomb side up
board
  .+ ^+ H. R. .~
  R+ .~ X. v~ .+
  .~ R. ^. .+ H.
  .+ .~ v+ .~ .+
end
(2,3): house needs=E size=0
(4,1): house needs=W,E any-kind size=3
)"},
    {"FixedBoard", R"(level 94
towers up arc side horizontal
board
  H. .. T+ .. H.
  .+ T~ .. T. S+
  .~ .. M+ .. .+
  .+ T+ .~ .. .~
end
(2,3): tower side; energy
(1,2): tower arc; water
(3,2): tower horizontal
(1,0): tower up; energy
(0,3): house needs=E,E,E,E size=1
(4,3): house needs=E size=1
(4,2): warp-switch zone=1 needs=E size=1; energy
)"},
    {"CreepBoard", R"(level 95
towers bomb arc side up arc
board
  .+ H. .~ c. .+
  .~ .+ R+ .+ H.
  c. .+ .~ ^+ .~
  .+ .~ .+ .+ c.
end
(1,3): house needs=E,W size=1
(4,2): house needs=E size=1
)"},
    {"WormsBoard", R"(level 96
towers horizontal bomb side vertical up
edge-loop
board
  .+ .~ .+ .~ H.
  W+ w+ .~ .+ .+
  .~ .+ .* W~ .~
  H. .+ .~ w+ w~
end
(4,3): house needs=E,W size=1
(0,0): house needs=W size=1
(0,2): worm A head order=1; energy
(1,2): worm A 1; energy
(3,1): worm B head order=1 moves=3; water
(3,0): worm B 1; energy
(4,0): worm B 2; water
)"},
    {"AutoMoveBoard", R"(level 57
towers horizontal arc vertical side
auto-move - (1,1) - (3,2)
board
  .+ .. H. .~ ..
  .~ .+ .+ .+ .~
  .+ .+ .~ .+ .+
  .~ .+ .+ .~ .+
end
(2,3): house needs=E,W size=1
)"},
    {"CreepModeBoard", R"(level 97
towers arc up
loop-towers
creep-interface
board
  .. H. .. .. ..
  .+ .. .+ c. ..
  .. .+ .. .. .+
  .+ .. .~ .. ..
end
(1,3): house needs=E,E,W size=1
)"},
};

int LinesPerLevel() {
  if (const char* n = std::getenv("SF_DIFF_LINES")) return std::max(1, std::atoi(n));
  return 2;
}

struct Case {
  std::string scene;
  const char* text = nullptr;  // a board fixture, or null for a shipped level
};

std::vector<Case> Cases() {
  std::vector<Case> out;
  for (const std::string& s : ShippedLevels()) out.push_back({s, nullptr});
  for (const Fixture& f : kFixtures) out.push_back({f.name, f.text});
  return out;
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.scene; }

class Differential : public ::testing::TestWithParam<Case> {};

// One random action for the board the model holds: mostly a drop (two in three on a tile that takes the tower),
// sometimes a tap or a hold of the restart control, now and then a tower taken back to the gate.
std::string NextAction(const ModelGame& game, std::mt19937& rng) {
  const BoardState& s = game.state();
  const TurnModel& model = game.model();
  std::uniform_real_distribution<double> u(0, 1);
  const bool canUndo = s.placed > 0;
  const bool canDrop = model.NextKind(s) >= 0;
  const double roll = u(rng);
  // Two taps in quick succession: the second comes before the first one's board has settled.
  if (s.placed > 1 && roll < 0.03) return "undo;undo";
  if (canUndo && (roll < 0.14 || !canDrop)) return roll < 0.06 ? "undoall" : "undo";
  if (!canDrop) return {};
  if (roll > 0.97) return "back";
  std::vector<int> legal, other;
  for (int cell = 0; cell < kTiles; ++cell) {
    const DropResult r = model.Check(s, cell);
    if (r == DropResult::Played) legal.push_back(cell);
    else if (r == DropResult::Refused) other.push_back(cell);  // never a warp gate: that leaves the level
  }
  const std::vector<int>& pick = (!legal.empty() && (u(rng) < 0.67 || other.empty())) ? legal : other;
  if (pick.empty()) return {};
  return LevelModel::CellName(pick[std::uniform_int_distribution<size_t>(0, pick.size() - 1)(rng)]);
}

void Apply(ModelGame& game, const std::string& action) {
  if (action == "undo;undo") game.Undo(), game.Undo();
  else if (action == "undo") game.Undo();
  else if (action == "undoall") game.UndoAll();
  else if (action == "back") {
    // A tower that flies to its own tile ignores the release over the gate and lands all the same.
    if (const int forced = game.model().ForcedCell(game.state()); forced >= 0) game.Drop(forced);
  } else {
    const auto comma = action.find(',');
    game.Drop(CellIndex(std::stoi(action.substr(0, comma)), std::stoi(action.substr(comma + 1))));
  }
}

TEST_P(Differential, RandomLinesSettleAsTheModelSays) {
  const Case& c = GetParam();
  ModelLevel level = LoadModelLevel(c.scene, c.text ? c.text : "");
  ASSERT_TRUE(level.model);
  const TurnModel model(*level.model);
  GameSide game;
  if (c.text) game.AddLevel(c.scene, level.description);
  const int lines = LinesPerLevel();
  constexpr int kActions = 10;
  for (int line = 0; line < lines; ++line) {
    std::mt19937 rng(static_cast<uint32_t>(std::hash<std::string>{}(c.scene) + static_cast<size_t>(line) * 7919));
    ModelGame played(model);
    std::string error;
    ASSERT_TRUE(game.Open(c.scene, &error)) << c.scene << ": " << error;
    std::string moves;
    auto compare = [&]() -> bool {
      std::optional<BoardState> board = game.Board(*level.model, &error);
      if (!board) {
        ADD_FAILURE() << c.scene << " line " << line << " \"" << moves << "\": the game's board cannot be read: " << error;
        return false;
      }
      const std::string diff = FirstDifference(*level.model, played.state(), *board);
      if (!diff.empty()) {
        ADD_FAILURE() << c.scene << " line " << line << " \"" << moves << "\": " << diff;
        return false;
      }
      return true;
    };
    if (!compare()) return;
    for (int i = 0; i < kActions && !played.state().won; ++i) {
      const std::string action = NextAction(played, rng);
      if (action.empty()) break;
      moves += (moves.empty() ? "" : ";") + action;
      ASSERT_TRUE(game.Do(action, &error)) << c.scene << " line " << line << " \"" << moves << "\": " << error;
      Apply(played, action);
      if (std::getenv("SF_DIFF_SHOW")) std::printf("%s %d %s\n", c.scene.c_str(), line, moves.c_str());
      if (!compare()) return;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, Differential, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& i) { return i.param.scene; });

}  // namespace
}  // namespace sf::solver::test
