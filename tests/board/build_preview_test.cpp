// The build preview: while a tower is carried every tile's marker says whether the tower could stand there, and the
// tile under the pointer shows on the tiles of the tower's patterns what it would do from there.
#include "board_fixture.h"

#include <set>
#include <utility>

namespace sf::test {
namespace {

using Cell = std::pair<int, int>;

// A board with energy at (2,0) and (1,1), water at (2,1), an enemy crystal at (3,2) and a warp gate at (4,0).
constexpr const char* kBoard = R"(level 1
board
  .. .. .. .. ..
  .. .. .. X. ..
  .. .+ .~ .. ..
  .. .. .+ .. @.
end
(4,0): warp-gate zone=1
)";

class BuildPreviewTest : public BoardFixture {
 protected:
  void SetUp() override { LoadText(kBoard); }

  // A tower of `kind` as the placement controller makes it when the player takes one.
  TowerScript* Carried(int kind) {
    Node* n = world.Instantiate(TowerTemplateName(kind), nullptr, {});
    return n->GetComponent<TowerScript>();
  }
  // The pointer comes over (x, y) with the tower, as the placement controller tells the tile.
  void Hover(TowerScript* tower, int x, int y) {
    Tile* t = At(x, y);
    t->SetAsBuildTarget(tower->powerOffsets, t->powerLvl, tower);
  }
  BuildMarker* Marker(int x, int y) {
    BuildMarker* m = At(x, y)->buildMarker.get();
    m->Init();
    return m;
  }
  int State(int x, int y) { return Marker(x, y)->canBuildAnimator->GetInteger("state"); }
  // The cells whose will-power marker shows something.
  std::set<Cell> Shown() {
    std::set<Cell> out;
    for (int x = 0; x < 5; ++x)
      for (int y = 0; y < 4; ++y)
        if (Marker(x, y)->willPowerMarker->activeSelf()) out.insert({x, y});
    return out;
  }
  Animator* WillPower(int x, int y) { return Marker(x, y)->willPowerAnimator.get(); }
};

// What a tower would power is shown on exactly the tiles of its pattern, offsets counted upwards as negative y, with
// the kind of the tile under the pointer; every other tile says only whether it could take the tower.
TEST_F(BuildPreviewTest, TheTilesATowerWouldPowerShowTheKindItWouldBring) {
  struct Case {
    const char* kind;
    int id;
    Cell at;
    std::set<Cell> powered;
    int power;
  };
  const Case cases[] = {
      {"up", 1, {2, 0}, {{2, 1}, {2, 2}, {2, 3}}, 1},             // the column above
      {"arc", 0, {1, 1}, {{0, 2}, {1, 3}, {2, 2}}, 1},            // the arch over the tower
      {"side", 2, {2, 1}, {{0, 1}, {1, 1}, {3, 1}, {4, 1}}, -1},  // water, two tiles each way
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    TowerScript* tower = Carried(c.id);
    board->StartBuilding();
    Hover(tower, c.at.first, c.at.second);
    EXPECT_EQ(State(c.at.first, c.at.second), BuildMarker::CAN_BUILD_PLACE);
    EXPECT_EQ(Shown(), c.powered);
    for (auto [x, y] : c.powered) {
      EXPECT_FALSE(WillPower(x, y)->GetBool("blocked")) << x << "," << y;
      EXPECT_EQ(WillPower(x, y)->GetInteger("power"), c.power) << x << "," << y;
    }
    // The other tiles: the buildable ones invite the tower, the rest are off.
    for (auto [x, y] : std::vector<Cell>{{2, 0}, {1, 1}, {2, 1}, {0, 0}, {3, 3}}) {
      if (Cell{x, y} == c.at) continue;
      EXPECT_EQ(State(x, y), At(x, y)->CanBuild() ? BuildMarker::CAN_BUILD_ALLOW : BuildMarker::CAN_BUILD_OFF)
          << x << "," << y;
    }

    At(c.at.first, c.at.second)->CancelBuildTarget(tower);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(State(c.at.first, c.at.second), BuildMarker::CAN_BUILD_ALLOW);
    board->CancelBuilding();
    EXPECT_EQ(State(c.at.first, c.at.second), BuildMarker::CAN_BUILD_OFF);
    world.DestroyImmediate(tower->node());
  }
}

// Over a tile that cannot take the tower its whole pattern shows blocked; a crystal in reach refuses on its own tile;
// a warp gate can always take the tower and shows no power.
TEST_F(BuildPreviewTest, BlockedTilesCrystalsAndWarpGatesShowWhyOrWhyNot) {
  TowerScript* up = Carried(1);
  board->StartBuilding();
  EXPECT_EQ(State(2, 2), BuildMarker::CAN_BUILD_OFF);
  EXPECT_EQ(State(4, 0), BuildMarker::CAN_BUILD_ALLOW);
  EXPECT_TRUE(Marker(4, 0)->canBuildAnimator->GetBool("warp"));

  Hover(up, 2, 2);  // no field: the tower cannot stand here
  EXPECT_EQ(State(2, 2), BuildMarker::CAN_BUILD_DISALLOW);
  EXPECT_EQ(Shown(), (std::set<Cell>{{2, 3}}));
  EXPECT_TRUE(WillPower(2, 3)->GetBool("blocked"));
  EXPECT_EQ(WillPower(2, 3)->GetInteger("power"), 0);
  At(2, 2)->CancelBuildTarget(up);

  TowerScript* arc = Carried(0);
  Hover(arc, 2, 1);  // the arch reaches (1,2), (2,3) and the crystal at (3,2)
  EXPECT_EQ(State(3, 2), BuildMarker::CAN_BUILD_DISALLOW);
  EXPECT_EQ(Shown(), (std::set<Cell>{{1, 2}, {2, 3}}));
  At(2, 1)->CancelBuildTarget(arc);
  EXPECT_EQ(State(3, 2), BuildMarker::CAN_BUILD_OFF);

  Hover(up, 4, 0);
  EXPECT_EQ(State(4, 0), BuildMarker::CAN_BUILD_PLACE);
  EXPECT_TRUE(Shown().empty());
}

// A shift tower shows its arrow on the rest of its row or column, the way it would really slide from that tile
// (backwards from water); a bomb marks the eight tiles around it. Both are gone once the pointer moves on, also on
// the tiles its power pattern had already hidden, so that no stale arrow shows there for the next tower.
TEST_F(BuildPreviewTest, ShiftsShowTheirArrowAndBombsTheTilesTheyWouldClear) {
  struct Case {
    const char* kind;
    int id;
    Cell at;
    std::set<Cell> marked;
    int shift;
  };
  const Case cases[] = {
      {"horizontal over water", 3, {2, 1}, {{0, 1}, {1, 1}, {3, 1}, {4, 1}}, BuildMarker::CAN_SHIFT_LEFT},
      {"horizontal over energy", 3, {2, 0}, {{0, 0}, {1, 0}, {3, 0}, {4, 0}}, BuildMarker::CAN_SHIFT_RIGHT},
      {"vertical over energy", 4, {2, 0}, {{2, 1}, {2, 2}, {2, 3}}, BuildMarker::CAN_SHIFT_UP},
      {"vertical over water", 4, {2, 1}, {{2, 0}, {2, 2}, {2, 3}}, BuildMarker::CAN_SHIFT_DOWN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    TowerScript* tower = Carried(c.id);
    Hover(tower, c.at.first, c.at.second);
    for (auto [x, y] : c.marked) EXPECT_EQ(WillPower(x, y)->GetInteger("shift"), c.shift) << x << "," << y;
    At(c.at.first, c.at.second)->CancelBuildTarget(tower);
    for (auto [x, y] : c.marked) EXPECT_EQ(WillPower(x, y)->GetInteger("shift"), 0) << x << "," << y;
    EXPECT_TRUE(Shown().empty());
    world.DestroyImmediate(tower->node());
  }

  TowerScript* bomb = Carried(5);
  Hover(bomb, 1, 1);
  const std::set<Cell> around = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
  EXPECT_EQ(Shown(), around);
  for (auto [x, y] : around) EXPECT_TRUE(WillPower(x, y)->GetBool("bombed")) << x << "," << y;
  At(1, 1)->CancelBuildTarget(bomb);
  EXPECT_TRUE(Shown().empty());
  EXPECT_FALSE(WillPower(0, 0)->GetBool("bombed"));
}

}  // namespace
}  // namespace sf::test
