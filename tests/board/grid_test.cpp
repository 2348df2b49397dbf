// The board's cells: world to cell, lookups with and without wrap-around, start-up, and what a tile says it holds.
#include "board_fixture.h"

#include "board/enemy_crystal.h"
#include "enemies/worm.h"
#include "placement/warp_script.h"

namespace sf::test {
namespace {

// Checks how a board finds its tiles and how a tile reports what it holds. Tests set fixture
// members such as edgeLoop, withSettings and content first, because Load builds the level from
// them; changing them later has no effect until the next Load. Load(false) leaves the board not
// yet started, so a test can disturb the tiles and then let Frames(1) or an early lookup run the
// start-up. The later tests turn to tile contents, floor pictures, the tower queue in the settings
// and the edge template.
class GridTest : public BoardFixture {};

// A wrapped lookup shifts each coordinate by one board size at most. On this board of 5 by 4,
// (8,6) becomes (3,2), while -6 becomes -1, which is still outside, and gives null.
TEST_F(GridTest, LookupsWrapOnlyOnWrappingBoardsAndByOneBoardAtMost) {
  struct Case {
    bool edgeLoop;
    bool allowWrap;
    int x, y;
    int wantX, wantY;  // -1: none
  };
  const Case cases[] = {
      {true, true, -1, 0, 4, 0},   {true, true, 5, 3, 0, 3},    {false, true, -1, 0, -1, -1},
      {false, true, 5, 3, -1, -1}, {true, false, -1, 0, -1, -1}, {true, false, 5, 3, -1, -1},
      {true, true, -6, 0, -1, -1}, {true, true, 8, 6, 3, 2},    {true, true, 2, -1, 2, 3},
      {false, false, 4, 3, 4, 3},
  };
  // Wrapping is a property of the loaded level, so the cases are grouped by it and share one Load
  // per setting.
  for (bool wraps : {false, true}) {
    edgeLoop = wraps;
    Load();  // a fresh level scene each time
    for (const Case& c : cases) {
      if (c.edgeLoop != wraps) continue;
      SCOPED_TRACE(testing::Message() << "wrap=" << wraps << " allow=" << c.allowWrap << " (" << c.x << "," << c.y << ")");
      Tile* t = board->GetTileAt(c.x, c.y, c.allowWrap);
      if (c.wantX < 0) {
        EXPECT_EQ(t, nullptr);
      } else {
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t, At(c.wantX, c.wantY));
      }
    }
  }
}

// The lower edges lie between the paired values: x between -2.95 and -2.9, y between -2.55 and
// -2.5. A position just below the edge must give -1 and not be rounded towards zero into cell 0,
// or the wrapping lookup would find column 0 instead of column 4.
TEST_F(GridTest, WorldPositionsFallInTheirCellsAtTheBoundaries) {
  edgeLoop = true;
  Load();
  EXPECT_EQ(board->GridX(-2.9f), 0);
  EXPECT_EQ(board->GridX(-2.95f), -1);
  EXPECT_EQ(board->GridY(-2.5f), 0);
  EXPECT_EQ(board->GridY(-2.55f), -1);
  EXPECT_EQ(board->GridX(-1.71f), 0);
  EXPECT_EQ(board->GridX(3.0f), 4);
  EXPECT_EQ(board->GetTileAt(-2.95f, -2.0f, true), At(4, 0));
  EXPECT_EQ(board->GetTileAt(-2.95f, -2.0f, false), nullptr);
  EXPECT_EQ(board->GetTileAt(Vec3{0.1f, 1.9f, 0}), At(2, 3));
}

// Cells come from positions and allTiles from the authored rows, which run from the top row down.
// After the swap the first entry, normally (0,3), is the tile at (4,0), and the last of the 20 is
// the one at (0,3).
TEST_F(GridTest, StartUpPlacesTilesByPositionAndKeepsTheRowOrder) {
  Load(false);
  // Swap two tile objects in the rows: their cells still come from where they stand.
  std::swap(board->tiles[0].row[0], board->tiles[3].row[4]);
  // The swap has to come before this frame, since the start-up that reads the rows runs in it.
  Frames(1);
  EXPECT_EQ(board->GetTileAt(0, 3), At(0, 3));
  EXPECT_EQ(board->GetTileAt(4, 0), At(4, 0));
  ASSERT_EQ(board->allTiles.size(), 20u);
  EXPECT_EQ(board->allTiles[0].get(), At(4, 0));
  EXPECT_EQ(board->allTiles[19].get(), At(0, 3));
  EXPECT_EQ(board->startTilePos[2][1], Tileset::CellCentre(2, 1));
  EXPECT_EQ(At(3, 2)->startX, 3);
  EXPECT_EQ(At(3, 2)->startY, 2);
  EXPECT_FALSE(log.Has("Mising LVLsettings"));
}

TEST_F(GridTest, ABoardWithoutSettingsDoesNotWrap) {
  withSettings = false;
  Load();
  EXPECT_TRUE(log.Has("Mising LVLsettings"));
  // The lookup without a third argument does allow wrapping, as the last test shows with the same
  // call, so null here comes from the board itself not wrapping.
  EXPECT_EQ(board->GetTileAt(-1, 0), nullptr);
}

// A lookup before the board's first frame starts it early; the board's own start then re-reads where the tiles
// stand, but the level's towers and the tiles' authored fields are applied once.
TEST_F(GridTest, AnEarlyLookupStartsTheBoardAndTheSecondRequestOnlyRereadsTheRows) {
  HouseScript* fieldHouse = nullptr;
  content = [&] {
    AddField(1, 1, 1);
    // The house needs two deliveries while its field gives one. If start-up applied the fields
    // twice, the house would record {1, 1} and be powered, which the checks below would catch.
    fieldHouse = AddHouse(1, 1, {1, 1});
    AddField(3, 0, 1);
    AddLevelTower(3, 0, 0, {{0, -1}, {1, 0}});  // up and right
  };
  Load(false);
  // The lookup itself must bring power to (3,1), the tile above the level tower at (3,0), although
  // no frame has run.
  ASSERT_EQ(board->GetTileAt(3, 1), At(3, 1));  // runs the start-up now
  EXPECT_TRUE(board->initialized);
  EXPECT_EQ(At(3, 1)->powerLvl, 1);
  // Between the two requests a tile moves to another cell; the second request must see it.
  tileNodes[0][0]->SetPosition(Tileset::CellCentre(0, 0) + Vec3{0, 0, 1});
  Frames(1);
  EXPECT_EQ(board->GetTileAt(0, 0), At(0, 0));
  EXPECT_EQ(fieldHouse->currentResources, (std::vector<int>{1}));
  EXPECT_FALSE(fieldHouse->IsPowered());
  EXPECT_EQ(At(1, 1)->powerLvl, 1);
  EXPECT_EQ(At(3, 1)->powerLvl, 1);
  EXPECT_EQ(At(4, 0)->powerLvl, 1);
  EXPECT_EQ(At(3, 0)->GetTower()->getTile(), At(3, 0));
}

// Each tile gets children that differ in name, tag, component or active state, so that every query
// is seen to react to the right one. Several share a tile to show which of them wins.
TEST_F(GridTest, ContentQueriesReadTheDirectChildren) {
  Node *inactiveHouse = nullptr, *inactiveTower = nullptr, *hiddenResource = nullptr;
  content = [&] {
    inactiveHouse = AddChild(0, 0, "house", "House");
    inactiveHouse->AddComponent<HouseScript>();
    inactiveTower = AddChild(0, 0, "tower", "Tower");
    inactiveTower->AddComponent<TowerScript>();
    AddChild(1, 0, "strawberry", "Strawberry");
    AddChild(1, 0, "gate", "Untagged")->AddComponent<WarpScript>();
    AddField(1, 0, 1);
    AddChild(2, 0, "rocks", "Blocker");
    AddChild(2, 0, "gate", "Untagged")->AddComponent<WarpScript>();
    hiddenResource = AddField(3, 0, -1);
    AddChild(4, 0, "crystal", "Blocker")->AddComponent<EnemyCrystal>();
    AddChild(0, 1, "toggleRocks", "Untagged");
    AddChild(1, 1, "creep", "Creep");
    AddChild(2, 1, "worm", "Worm")->AddComponent<Worm>();
  };
  Load();
  // The house and tower are switched off only after loading, so the queries must look at the
  // current active state and not at something remembered from start-up.
  inactiveHouse->SetActive(false);
  inactiveTower->SetActive(false);
  Frames(10);

  Tile* t = At(0, 0);
  EXPECT_FALSE(t->HasHouse());
  EXPECT_EQ(t->GetHouse(), nullptr);
  EXPECT_FALSE(t->HasTower());
  // GetTower still returns an inactive tower, unlike GetHouse, which returns null for an inactive
  // house. Callers that need a standing tower must ask HasTower.
  EXPECT_EQ(t->GetTower(), inactiveTower->GetComponent<TowerScript>());
  EXPECT_FALSE(t->IsBlocked());

  // Strawberries, warp gates and fields never block; a warp gate can always be built on.
  EXPECT_FALSE(At(1, 0)->IsBlocked());
  EXPECT_NE(At(1, 0)->GetStrawberry(), nullptr);
  EXPECT_TRUE(At(1, 0)->HasWarp());
  // Rocks block this tile and it has no power, yet the gate makes it buildable: CanBuild is not
  // simply the opposite of IsBlocked.
  EXPECT_TRUE(At(2, 0)->IsBlocked());
  EXPECT_EQ(At(2, 0)->powerLvl, 0);
  EXPECT_TRUE(At(2, 0)->CanBuild());

  // A powered tile whose resource is hidden cannot be built on.
  ASSERT_EQ(At(3, 0)->powerLvl, -1);
  EXPECT_TRUE(At(3, 0)->CanBuild());
  At(3, 0)->HideResourceAfterCreep();
  EXPECT_FALSE(At(3, 0)->CanBuild());
  At(3, 0)->ShowResourceAfterCreep();
  EXPECT_TRUE(At(3, 0)->CanBuild());
  EXPECT_NE(At(3, 0)->resource.get(), hiddenResource);  // the game's own object replaced the authored one

  EXPECT_NE(At(4, 0)->GetEnemy(), nullptr);
  // The crystal counts as rocks through its Blocker tag, whereas the toggle rocks on (0,1) are
  // known by their name and, being untagged, do not block.
  EXPECT_TRUE(At(4, 0)->HasRocks());
  EXPECT_TRUE(At(0, 1)->HasToggles());
  EXPECT_FALSE(At(0, 1)->IsBlocked());
  EXPECT_TRUE(At(1, 1)->HasCreep());
  EXPECT_TRUE(At(1, 1)->IsBlocked());
  EXPECT_TRUE(At(2, 1)->HasWorm());
  EXPECT_TRUE(At(2, 1)->IsBlocked());

  EXPECT_EQ(At(2, 3)->ToString(), "Tile{[2,3], active=True}");
  tileNodes[2][3]->SetActive(false);
  EXPECT_EQ(At(2, 3)->ToString(), "Tile{[2,3], active=False}");
}

TEST_F(GridTest, TheFloorIsHiddenUnderHousesRocksAndTowers) {
  LoadText(R"(level 1
board
  .. .. .. .. ..
  .. .. .. .. ..
  .. .. .. .. ..
  H. R. .+ T+ M.
end
(0,0): house needs=E
(3,0): tower arc; energy
)");
  // The last board line is row 0, so x follows its five cells. The tower at (3,0) stands on energy
  // and still hides the floor, while the energy alone at (2,0) does not.
  for (int x : {0, 1, 3, 4}) EXPECT_FALSE(At(x, 0)->floorSprite->enabled()) << x;
  EXPECT_TRUE(At(2, 0)->floorSprite->enabled()) << "a field leaves the floor in sight";
}

// A place holds an index into towerPrefabs, or -1 when empty. With {5, 4, 3, 2, 1} the first place
// names entry 5, "bomb", and five places are counted; a looping queue counts as 20 even with one
// place filled.
TEST_F(GridTest, LevelSettingsCountTheQueueAndNameItsTemplates) {
  struct Case {
    int places[5];
    bool loop;
    int want;
  };
  const Case cases[] = {{{0, 1, -1, -1, -1}, false, 2}, {{-1, -1, -1, -1, -1}, false, 0},
                        {{0, -1, -1, -1, -1}, true, 20}, {{5, 4, 3, 2, 1}, false, 5}};
  for (const Case& c : cases) {
    Node* n = world.CreateNode("settings");
    // The fields are filled inside the batch, and allTowers must be right as soon as it ends, with
    // no frame stepped in between.
    world.BeginBatch();
    auto* s = n->AddComponent<LVLsettings>();
    s->towerPrefab1 = c.places[0];
    s->towerPrefab2 = c.places[1];
    s->towerPrefab3 = c.places[2];
    s->towerPrefab4 = c.places[3];
    s->towerPrefab5 = c.places[4];
    s->loopTowers = c.loop;
    s->towerPrefabs = {"arc", "up", "side", "horizontal", "vertical", "bomb"};
    world.EndBatch();
    EXPECT_EQ(s->allTowers, c.want);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s->TowerPrefab(i), c.places[i] < 0 ? "" : s->towerPrefabs[c.places[i]]);
    // Places outside 0 to 4 give an empty name, the same answer as an empty place, rather than
    // reading past the queue.
    EXPECT_EQ(s->TowerPrefab(5), "");
    EXPECT_EQ(s->TowerPrefab(-1), "");
  }
}

TEST_F(GridTest, AWrappingBoardShowsItsEdgesOrSaysTheTemplateIsMissing) {
  edgeLoop = true;
  Load();
  EXPECT_NE(world.Find(host->edgeTeleportersPrefab), nullptr);
  EXPECT_FALSE(log.Has("Missing prefab!"));
  // A missing template costs only the edge picture and a log line: the reloaded board still wraps,
  // so column -1 is column 4.
  host->edgeTeleportersPrefab = "noSuchTemplate";
  Load();
  EXPECT_TRUE(log.Has("Missing prefab!"));
  EXPECT_EQ(board->GetTileAt(-1, 0), At(4, 0));
}

}  // namespace
}  // namespace sf::test
