// The first ten levels, LVL0 to LVL9, each proved winnable: its winning line, one tile per tower of its queue, wins
// through the board's own rules and through `sparkfield run`; for the puzzles a tempting wrong line places every
// tower and still leaves a house unpowered.
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "content/level_scene.h"
#include "flow/managed_board_fixture.h"
#include "scenarios/run_level.h"

namespace sf::test {
namespace {

struct Cell {
  int x, y;
};
using Line = std::vector<Cell>;

struct FirstLevel {
  int level;
  Line win;
  Line wrong;       // empty for a level with nothing to get wrong
  bool strawberry;  // the winning line takes the level's strawberry
};

// The lines name the cell each tower is dropped on, as the board stands at that moment (after any slide).
const FirstLevel kFirstLevels[] = {
    {0, {{2, 1}}, {}, false},
    // The spark on (0,1) leaves energy only where one more arc reaches the house once.
    {1, {{2, 1}, {1, 2}}, {{0, 1}, {1, 2}}, false},
    // Energy first washes the puddle away: the second arc spreads energy too.
    {2, {{1, 2}, {2, 1}}, {{2, 1}, {1, 2}}, false},
    // The whole queue goes up the other column to the strawberry (the three-tower line under the houses skips it).
    // An arc on the watered (4,1) brings more water, and the side tower then has no energy left to give.
    {3, {{3, 0}, {3, 1}, {4, 0}, {3, 3}}, {{4, 0}, {4, 1}, {3, 0}, {3, 3}}, true},
    // On the spark the side tower powers only the bottom row: the up tower there brings the top house energy.
    {4, {{1, 2}, {2, 0}, {3, 2}}, {{2, 0}, {1, 2}, {3, 0}}, false},
    // Built on the puddle, the horizontal tower slides its row left and brings more water under the house.
    {5, {{1, 0}, {3, 1}, {3, 0}}, {{3, 0}, {3, 1}, {3, 0}}, false},
    // Built on energy, the vertical tower slides its column up, and the corner house stays out of reach.
    {6, {{4, 2}, {3, 1}, {4, 2}}, {{3, 1}, {3, 1}, {4, 2}}, false},
    // Energy first washes away the water the level tower left; the houses never get theirs.
    {7, {{1, 1}, {3, 1}, {2, 0}, {2, 2}}, {{2, 0}, {1, 1}, {3, 1}, {2, 2}}, false},
    // Water first: the chain carries it to the house, and a mine goes off only once.
    {8, {{4, 0}, {4, 2}, {0, 1}}, {{0, 0}, {4, 0}, {0, 1}}, false},
    // A bomb on (1,0) is too far from the rocks on (0,2), where the energy arc belongs.
    {9, {{0, 3}, {0, 0}, {1, 0}, {0, 2}}, {{1, 0}, {0, 0}, {1, 1}, {1, 0}}, false},
};

std::string Moves(const Line& line) {
  std::string out;
  for (const Cell& c : line) out += (out.empty() ? "" : ";") + std::to_string(c.x) + "," + std::to_string(c.y);
  return out;
}

// Names a case in failure messages.
void PrintTo(const FirstLevel& l, std::ostream* os) { *os << "LVL" << l.level << " won by " << Moves(l.win); }

class FirstLevels : public ManagedBoardFixture, public ::testing::WithParamInterface<FirstLevel> {
 protected:
  FirstLevels() {
    const LevelScenes made = RegisterLevelScenes(world, std::string(SF_SOURCE_DIR) + "/levels", TowerData());
    for (const ContentError& e : made.errors) ADD_FAILURE() << e.ToString();
  }

  // Opens the level and builds each tower of its queue, in order, on the line's next cell. Fails the test and
  // returns false when a tower cannot be built there. `wonBefore` tells whether every house was powered before the
  // line's last tower.
  bool Play(int levelNumber, const Line& line, bool* wonBefore = nullptr) {
    world.scenes().LoadScene("LVL" + std::to_string(levelNumber));
    Frames(2);
    board = world.FindWithTag("Tileset") ? world.FindWithTag("Tileset")->GetComponent<Tileset>() : nullptr;
    LVLsettings* s = gm->lvlmanager.get();
    if (!board || !s) {
      ADD_FAILURE() << "the level did not load";
      return false;
    }
    SettleLevel();
    if (wonBefore) *wonBefore = false;
    for (size_t i = 0; i < line.size(); ++i) {
      if (wonBefore && AllPowered()) *wonBefore = true;
      const std::string kind = s->TowerPrefab(static_cast<int>(i));
      Tile* tile = board->GetTileAt(line[i].x, line[i].y, false);
      if (kind.empty() || !tile || !tile->CanBuild()) {
        ADD_FAILURE() << "tower " << i + 1 << " (" << (kind.empty() ? "none left" : kind) << ") cannot be built on ("
                      << line[i].x << "," << line[i].y << ")";
        return false;
      }
      const float t = tile->Build(world.Instantiate(kind, nullptr, {}));
      // Long enough for the cascade, a slide and a spent bomb.
      Run(t + 1.0f);
    }
    return true;
  }

  bool AllPowered() const {
    if (gm->session().houses().empty()) return false;
    for (const Ref<Node>& n : gm->session().houses()) {
      HouseScript* h = n ? n->GetComponent<HouseScript>() : nullptr;
      if (!h || !h->IsPowered()) return false;
    }
    return true;
  }
};

TEST_P(FirstLevels, TheWinningLinePowersEveryHouseWithItsLastTower) {
  const FirstLevel& l = GetParam();
  bool wonBefore = false;
  ASSERT_TRUE(Play(l.level, l.win, &wonBefore));
  EXPECT_FALSE(gm->lvlmanager->levelName.empty());
  EXPECT_EQ(gm->lvlmanager->allTowers, static_cast<int>(l.win.size())) << "the line uses the whole queue";
  EXPECT_FALSE(wonBefore) << "every tower of the queue is needed";
  EXPECT_TRUE(AllPowered());
  EXPECT_EQ(gm->session().strawberryGot(), l.strawberry ? 1 : 0);
}

TEST_P(FirstLevels, AWrongLineDoesNotWin) {
  const FirstLevel& l = GetParam();
  if (l.wrong.empty()) {
    // Nothing to get wrong: the winning tile is the only one a tower can be built on.
    ASSERT_TRUE(Play(l.level, {}));
    for (const Ref<Tile>& t : board->allTiles)
      EXPECT_EQ(t->CanBuild(), t->x == l.win[0].x && t->y == l.win[0].y) << t->ToString();
    return;
  }
  ASSERT_EQ(l.wrong.size(), l.win.size());
  ASSERT_TRUE(Play(l.level, l.wrong));
  EXPECT_FALSE(AllPowered()) << "the wrong line " << Moves(l.wrong) << " wins";
}

// The shipped game, run as a player would play it: the pointer takes each tower from the gate and drops it.
TEST_P(FirstLevels, SparkfieldRunWinsWithTheWinningLine) {
  const FirstLevel& l = GetParam();
  int status = -1;
  const nlohmann::json state = RunLevel(LevelFile(l.level), Moves(l.win), &status);
  EXPECT_EQ(status, 0) << Moves(l.win);
  ASSERT_FALSE(state.is_discarded());
  EXPECT_EQ(state["level"], l.level);
  EXPECT_EQ(state["won"], true) << Moves(l.win);
  ASSERT_FALSE(state["houses"].empty());
  for (const auto& house : state["houses"]) EXPECT_EQ(house["powered"], true) << house.dump();
}

INSTANTIATE_TEST_SUITE_P(Levels, FirstLevels, ::testing::ValuesIn(kFirstLevels),
                         [](const ::testing::TestParamInfo<FirstLevel>& info) {
                           return "LVL" + std::to_string(info.param.level);
                         });

}  // namespace
}  // namespace sf::test
