// Level scenes made from level files: every kind of content lands on its tile with its values, objects that refer to
// each other are tied together, and the first level plays.
#include "flow/managed_board_fixture.h"

#include "board/enemy_crystal.h"
#include "board/stoney.h"
#include "board/stoney_switch_script.h"
#include "board/toggle_rocks.h"
#include "content/level_scene.h"
#include "enemies/worm.h"
#include "placement/strawberry_script.h"
#include "placement/teleporter_script.h"
#include "placement/warp_script.h"
#include "placement/warp_switch.h"
#include "platform/render.h"
#include "presentation/tags.h"

namespace sf::test {
namespace {

// Each test registers a folder of level files as scenes in the fixture's world, opens one by name,
// and reads the board that results. Registration hands back the scene names it made and the errors
// it met, so a bad file shows up as data to check. Open loads a scene and steps it; the lookups by
// tile or by type then reach the objects on it. Registration has to come first, since a scene can
// be opened only once its name is known to the world. The last test goes on to build a tower and
// run time forward.
const std::string kSource = SF_SOURCE_DIR;

// The scenes are checked as the game prepares them.
class LevelSceneTest : public ManagedBoardFixture {
 protected:
  // Returns null when no node carries the board's tag, so callers assert on the result before
  // using it. The pointer belongs to the scene just loaded; take a new one after each call.
  Tileset* Open(const std::string& scene) {
    world.scenes().LoadScene(scene);
    // Checks below depend on work done at start, such as the side tower being attached, so frames
    // must run before the board is read.
    Frames(2);
    Node* b = world.FindWithTag("Tileset");
    return b ? b->GetComponent<Tileset>() : nullptr;
  }
  // Looks through the tile's direct children only and returns the first match, or null. The tile
  // itself must not be null.
  template <class T>
  static T* On(Tile* t) {
    for (Node* c : t->node()->children())
      if (T* x = c->GetComponent<T>()) return x;
    return nullptr;
  }
};

TEST_F(LevelSceneTest, EveryLevelFileMakesAScene) {
  const LevelScenes made = RegisterLevelScenes(world, kSource + "/levels", TowerData());
  // A non-fatal failure per error: every bad file is reported and the scenes that were made are
  // still checked.
  for (const ContentError& e : made.errors) ADD_FAILURE() << e.ToString();
  EXPECT_NE(std::find(made.scenes.begin(), made.scenes.end(), "LVL0"), made.scenes.end());
  for (const std::string& scene : made.scenes) {
    SCOPED_TRACE(scene);
    Tileset* b = Open(scene);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->allTiles.size(), 20u);
    // The session must follow to the newly opened board; one still holding the previous scene's
    // board fails here from the second scene on.
    EXPECT_EQ(gm->session().tileset().get(), b);
    EXPECT_TRUE(gm->lvlmanager);
  }
}

TEST_F(LevelSceneTest, ARefusedFileMakesNoScene) {
  const LevelScenes made = RegisterLevelScenes(world, kSource + "/tests/content/fixtures/broken", TowerData());
  EXPECT_TRUE(made.scenes.empty());
  EXPECT_FALSE(made.errors.empty());
  // Asks the world as well as the returned list, since a refused level must not stay loadable by
  // name.
  EXPECT_FALSE(world.scenes().Has("worm_chain"));
  // A folder that can't be read gives one error in the result, the same channel as a bad file.
  const LevelScenes none = RegisterLevelScenes(world, kSource + "/no/such/folder", TowerData());
  ASSERT_EQ(none.errors.size(), 1u);
  EXPECT_NE(none.errors[0].ToString().find("cannot read the level folder"), std::string::npos);
}

TEST_F(LevelSceneTest, EveryKindOfContentLandsOnItsTileWithItsValues) {
  const LevelScenes made = RegisterLevelScenes(world, kSource + "/tests/content/fixtures/good", TowerData());
  for (const ContentError& e : made.errors) ADD_FAILURE() << e.ToString();
  Tileset* b = Open("all_kinds");
  ASSERT_NE(b, nullptr);
  // Tied to the board in b, so it is used only until the next scene is opened.
  auto at = [&](int x, int y) { return b->GetTileAt(x, y, false); };

  LVLsettings* s = gm->lvlmanager.get();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(gm->currentLvl, 12);
  EXPECT_EQ(s->levelName, "Sampler: \"every\" kind, ünïcode");
  EXPECT_EQ(s->allTowers, 20);
  EXPECT_EQ(s->TowerPrefab(0), "tower_arc");
  EXPECT_EQ(s->TowerPrefab(2), "");
  EXPECT_EQ(s->TowerPrefab(4), "tower_bomb");
  EXPECT_TRUE(s->isCreepInterface());
  EXPECT_TRUE(b->edgeLoop);
  EXPECT_EQ(s->autoMoveTargets[0].get(), at(2, 1));
  // An unset target keeps its slot: index 2 still holds its own tile and does not move down to 1.
  EXPECT_FALSE(s->autoMoveTargets[1]);
  EXPECT_EQ(s->autoMoveTargets[2].get(), at(4, 0));
  EXPECT_NE(world.FindWithTag("TowersContainer"), nullptr);

  // Rows come in file order, top row first; each tile stands in its own cell.
  EXPECT_EQ(b->allTiles[0].get(), at(0, 3));
  // With five tiles a row and y counted from the bottom, the index is (3 - y) * 5 + x, so (4,0)
  // gives 15 + 4 = 19.
  EXPECT_EQ(b->allTiles[19].get(), at(4, 0));
  EXPECT_FALSE(at(0, 0)->node()->activeSelf());
  ASSERT_EQ(at(0, 0)->node()->childCount(), 2u) << "a hidden tile still holds what its line says";
  EXPECT_EQ(at(0, 0)->node()->GetChild(1)->tag(), "Blocker");

  HouseScript* house = at(0, 3)->GetHouse();
  ASSERT_NE(house, nullptr);
  EXPECT_EQ(house->requiredResources, (std::vector<int>{1, -1}));
  EXPECT_EQ(house->size, 2);
  EXPECT_TRUE(house->IsCreeped());
  EXPECT_TRUE(house->ignorResourceType);
  EXPECT_EQ(house->markers.size(), 2u) << "an any-kind house shows a spark per delivery it needs";

  auto* sw = On<WarpSwitch>(at(1, 3));
  ASSERT_NE(sw, nullptr);
  EXPECT_EQ(sw->warpZoneNumber, 3);
  EXPECT_EQ(sw->hs->requiredResources, (std::vector<int>{1, 1}));

  TowerScript* side = at(2, 3)->GetTower();
  ASSERT_NE(side, nullptr);
  EXPECT_EQ(side->id, 2);
  EXPECT_TRUE(side->isAttachedToTile) << "a side tower that comes with the level is built at start";

  MineScript* mine = at(3, 3)->GetMine();
  ASSERT_NE(mine, nullptr);
  Offsets up;
  // The expected offsets come from the same tower data the scenes were made with, so changing that
  // pattern doesn't break this check.
  for (const TowerOffset& o : TowerData().kinds[1].powerOffsets) up.push_back({o.x, o.y});
  EXPECT_EQ(mine->towerScript->powerOffsets, up) << "pattern=up";
  const Node* label = mine->node()->Find(object_name::kPatternLabel);
  ASSERT_NE(label, nullptr) << "a mine that borrows a pattern shows it";
  EXPECT_EQ(label->GetComponent<SpriteRenderer>()->sprite, "mineLabel_up");
  EXPECT_FALSE(mine->towerScript->isAttachedToTile);
  EXPECT_TRUE(mine->houseScript->IsPowered()) << "the house's start keeps the power that reached the mine first";
  // The mine is on the top row, y = 3. One step up is y = 4, which comes round to y = 0 because
  // this level has edgeLoop set.
  EXPECT_EQ(at(3, 0)->powerLvl, 1) << "the side tower's power reached the mine, which spread upwards round the edge";

  Worm* head = On<Worm>(at(4, 2));
  ASSERT_NE(head, nullptr);
  EXPECT_TRUE(head->isHead);
  EXPECT_EQ(head->turnOrder, 2);
  EXPECT_EQ(head->moveCount, 1);
  // Fatal, because the next lines index both segments. Their order counts: (0,2) comes first, next
  // to the head at (4,2) across the looped edge, then (0,1).
  ASSERT_EQ(head->segments.size(), 2u);
  EXPECT_EQ(head->segments[0].get(), On<Worm>(at(0, 2)));
  EXPECT_EQ(head->segments[1].get(), On<Worm>(at(0, 1)));
  // The last segment points straight at the head, not at the segment before it.
  EXPECT_EQ(head->segments[1]->head.get(), head);

  auto* warp = dynamic_cast<WarpScript*>(at(2, 1)->GetWarp());
  ASSERT_NE(warp, nullptr);
  EXPECT_EQ(warp->warpZoneNumber, 2);
  ASSERT_EQ(b->allRocks.size(), 2u);
  EXPECT_TRUE(at(1, 2)->HasToggles());
  EXPECT_TRUE(at(1, 2)->HasRocks());
  EXPECT_TRUE(at(2, 2)->HasToggles());
  EXPECT_FALSE(at(2, 2)->HasRocks()) << "open toggle rocks do not block";
  EXPECT_NE(at(3, 2)->GetEnemy(), nullptr);
  EXPECT_NE(On<StrawberryScript>(at(1, 1)), nullptr);
  EXPECT_NE(On<Stoney>(at(3, 1)), nullptr);
  EXPECT_TRUE(at(4, 1)->HasCreep());
  EXPECT_EQ(at(4, 0)->powerLvl, -1);

  // Teleporters are searched for in the whole world, as the level description lists them apart
  // from the tiles.
  auto teleporters = world.FindObjectsOfType<TeleporterScript>();
  ASSERT_EQ(teleporters.size(), 1u);
  ASSERT_EQ(teleporters[0]->path.size(), 3u);
  EXPECT_EQ(teleporters[0]->node()->position(), (Vec3{-2.5f, 2, 0}));

  Tileset* fin = Open("final");
  ASSERT_NE(fin, nullptr);
  auto switches = world.FindObjectsOfType<StoneySwitchScript>(true);
  ASSERT_EQ(switches.size(), 1u);
  ASSERT_TRUE(switches[0]->finalscript);
  ASSERT_EQ(switches[0]->finalscript->ss.size(), 4u);
  for (auto& stone : switches[0]->finalscript->ss) EXPECT_TRUE(stone);
  auto mines = world.FindObjectsOfType<MineScript>();
  // The previous scene had a mine too, so a count of one also shows that it is no longer found.
  ASSERT_EQ(mines.size(), 1u);
  EXPECT_EQ(mines[0]->node()->Find(object_name::kPatternLabel), nullptr) << "a plain mine needs no label";
}

TEST_F(LevelSceneTest, TheFirstLevelIsWonWithItsOneTower) {
  RegisterLevelScenes(world, kSource + "/levels", TowerData());
  Tileset* b = Open("LVL0");
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(gm->lvlmanager->TowerPrefab(0), "tower_arc");
  // With a single house on the board, powering it is all the test has to check at the end.
  ASSERT_EQ(gm->session().houses().size(), 1u);
  HouseScript* house = gm->session().houses()[0]->GetComponent<HouseScript>();
  EXPECT_FALSE(house->IsPowered());
  Run(0.2f);
  Tile* spark = b->GetTileAt(2, 1, false);
  ASSERT_TRUE(spark->CanBuild());
  Node* tower = world.Instantiate(gm->lvlmanager->TowerPrefab(0), nullptr, {});
  const float t = spark->Build(tower);
  EXPECT_FLOAT_EQ(t, gm->delayPowerFx);
  // Build returns the delay in seconds. The run goes 0.2 s past it, so the house is read after the
  // power effect is due.
  Run(t + 0.2f);
  EXPECT_TRUE(house->IsPowered());
  EXPECT_EQ(house->markerRenderers[0]->sprite, gm->powerOn);
}

}  // namespace
}  // namespace sf::test
