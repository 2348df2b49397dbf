// Towers on the board: building and attaching, level towers, bombs and their undo, shift towers, creep under towers,
// strawberries and warp gates under a new tower.
#include "board_fixture.h"

#include "board/check_shift_resource_change.h"
#include "enemies/worm.h"
#include "placement/strawberry_script.h"
#include "placement/warp_script.h"
#include "platform/animator.h"

namespace sf::test {
namespace {

// Builds small boards by hand and checks what a tower does to them when it lands, as time passes
// and when it is taken off. Each test fills `content`, which Load() runs, so pointers assigned
// inside that lambda are null until then. PlayerTower and Place put a tower down after the load,
// whereas AddLevelTower makes it part of the content. Run and Frames then move the clock, often to
// just before and just after the moment an effect is due, so the game's delays and the numbers
// here have to change together.
class TowerTest : public BoardFixture {
 protected:
  // The eight neighbours without the tower's own tile: from (1,1) they cover x 0 to 2 and y 0 to
  // 2. Offsets count y downwards ({0, -1} from (2,1) reaches (2,2) in a later test), but this ring
  // is the same either way up.
  static Offsets Around() {
    Offsets o;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (dx != 0 || dy != 0) o.push_back({dx, dy});
    return o;
  }
  // Explosions alive now, and how many of them play backwards.
  std::pair<int, int> Explosions() {
    int all = 0, reversed = 0;
    for (Node* c : host->node()->children()) {
      if (c->name() != host->bombExplosionPrefab || c->destroyed()) continue;
      ++all;
      if (c->GetComponent<Animator>()->GetBool("reverse")) ++reversed;
    }
    return {all, reversed};
  }
};

TEST_F(TowerTest, OverlappingBombsClearSharedTilesOnceAndRestoreThemWithTheLastUndo) {
  Node *shared = nullptr, *onlyA = nullptr, *onlyB = nullptr;
  content = [&] {
    // Around() covers x 0 to 2 from (1,1) and x 1 to 3 from (2,1). So (1,2) lies under both bombs,
    // (0,0) under the first alone and (3,1) under the second alone.
    shared = AddChild(1, 2, "rocks", "Blocker");
    onlyA = AddChild(0, 0, "rocks", "Blocker");
    onlyB = AddChild(3, 1, "creep", "Creep");
  };
  Load();
  TowerScript* a = PlayerTower({}, 0, 0, Around());
  TowerScript* b = PlayerTower({}, 0, 0, Around());

  EXPECT_FLOAT_EQ(Place(a, 1, 1), 1.0f) << "a bomb takes at least a second";
  Run(0.45f);
  EXPECT_TRUE(shared->activeSelf());
  Run(0.1f);
  EXPECT_FALSE(shared->activeSelf());
  EXPECT_FALSE(onlyA->activeSelf());
  EXPECT_EQ(Explosions(), std::make_pair(2, 0));
  Run(1.0f);
  EXPECT_FALSE(a->node()->activeSelf()) << "the bomb is spent 1.5 s after it landed";

  Place(b, 2, 1);
  Run(0.55f);
  EXPECT_FALSE(onlyB->activeSelf());
  // The second bomb is counted too, though the tile was already clear. The obstacle comes back
  // only when the count is down to 0 again, after both undos.
  EXPECT_EQ(At(1, 2)->disableObstacleCount, 2);
  EXPECT_EQ(Explosions(), std::make_pair(1, 0)) << "only the newly cleared tile explodes";
  Run(1.0f);

  EXPECT_EQ(b->DetachFromTile(), At(2, 1));
  EXPECT_TRUE(b->node()->activeSelf());
  EXPECT_TRUE(b->animator->GetBool("off"));
  EXPECT_FALSE(shared->activeSelf()) << "the other bomb still holds the shared tile";
  EXPECT_TRUE(onlyB->activeSelf());
  // The obstacle is back as soon as DetachFromTile returns, but the explosions are counted a frame
  // later.
  Frames(1);
  EXPECT_EQ(Explosions(), std::make_pair(1, 1));
  // Lets the reversed explosion at (3,1) end, so that the next count holds only the first bomb's
  // two, at (1,2) and (0,0).
  Run(1.0f);

  a->DetachFromTile();
  EXPECT_TRUE(shared->activeSelf());
  EXPECT_TRUE(onlyA->activeSelf());
  EXPECT_EQ(At(1, 2)->disableObstacleCount, 0);
  Frames(1);
  EXPECT_EQ(Explosions(), std::make_pair(2, 2));
}

TEST_F(TowerTest, ABombTellsTheWormItHitsAndItsUndoBringsTheWholeWormBack) {
  Worm *head = nullptr, *tail = nullptr;
  content = [&] {
    head = AddChild(2, 2, "worm", "Worm")->AddComponent<Worm>();
    tail = AddChild(3, 2, "worm", "Worm")->AddComponent<Worm>();
    // The worm is linked by hand, from head to tail. The bomb at (1,1) reaches x = 2 at most, so
    // it touches the head at (2,2) but not the tail at (3,2); the tail goes because it belongs to
    // the worm, not because it is in range.
    head->isHead = true;
    head->segments = {tail};
  };
  Load();
  TowerScript* bomb = PlayerTower({}, 0, 0, Around());
  Place(bomb, 1, 1);
  Run(0.55f);
  EXPECT_TRUE(log.Has("Bombed! turn 0"));
  EXPECT_FALSE(head->node()->activeSelf());
  EXPECT_FALSE(tail->node()->activeSelf()) << "a bomb that hits any piece blows the whole worm away";
  EXPECT_FALSE(At(2, 2)->IsBlocked());
  EXPECT_EQ(Explosions().first, 2) << "one per worm piece; the tile itself had nothing to clear";
  // Together with the 0.55 s before, this passes the 1.5 s after which a bomb is spent, so the
  // undo starts from a finished bomb.
  Run(1.0f);
  bomb->DetachFromTile();
  EXPECT_TRUE(log.Has("UndoBombed! turn 0"));
  EXPECT_TRUE(head->node()->activeSelf());
  EXPECT_TRUE(tail->node()->activeSelf());
}

TEST_F(TowerTest, AShiftTowerTurnsRoundOnWaterAndSlidesBackWhenDetached) {
  struct Case {
    int kind;
    const char* there;
    const char* back;
    int landsAt;
  };
  // Energy shifts the row right and water shifts it left. With energy, (1,1) goes to x = 2 and the
  // tile at x = 4 wraps to 0; with water, it goes to x = 0 and the tile that was there wraps to 4.
  // The undo logs the opposite step, starting from the new place.
  const Case cases[] = {{1, "Tile{[1,1], active=True} Shiftting 1, 0", "Tile{[2,1], active=True} Shiftting -1, 0", 2},
                        {-1, "Tile{[1,1], active=True} Shiftting -1, 0", "Tile{[0,1], active=True} Shiftting 1, 0", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    content = [&] { AddField(1, 1, c.kind); };
    Load();
    Run(0.2f);
    Tile* moved = At(1, 1);
    Tile* edge = At(c.kind > 0 ? 4 : 0, 1);
    TowerScript* tower = PlayerTower({}, 1, 0);
    EXPECT_FLOAT_EQ(Place(tower, 1, 1), host->delayPowerFx + 1.5f);
    auto* shows = moved->resource->GetComponent<CheckShiftResourceChange>();
    ASSERT_NE(shows, nullptr);
    EXPECT_EQ(shows->ts.get(), tower);
    Frames(1);
    EXPECT_TRUE(shows->shiftResource->activeSelf());
    EXPECT_FALSE(shows->normalResource->activeSelf());

    Run(0.85f);
    EXPECT_EQ(moved->x, 1) << "the shift waits 0.9 s";
    Run(0.1f);
    EXPECT_TRUE(log.Has(c.there));
    EXPECT_EQ(moved->x, c.landsAt);
    EXPECT_EQ(board->GetTileAt(c.landsAt, 1), moved);
    EXPECT_EQ(edge->x, c.kind > 0 ? 0 : 4) << "the tile pushed over the edge comes in at the other side";
    // The tile's x and its place on the board change at the moment of the shift, while its node
    // needs time to slide there, so the position is compared only after this wait. The undo below
    // is checked in the same two steps.
    Run(0.7f);
    EXPECT_EQ(moved->node()->position(), board->startTilePos[c.landsAt][1]);
    EXPECT_EQ(tower->getTile(), moved) << "the tower rides along with its tile";

    EXPECT_EQ(tower->DetachFromTile(), moved);
    EXPECT_TRUE(log.Has(c.back));
    EXPECT_EQ(moved->x, 1);
    EXPECT_EQ(board->GetTileAt(1, 1), moved);
    EXPECT_EQ(board->GetTileAt(c.kind > 0 ? 4 : 0, 1), edge);
    Run(0.7f);
    EXPECT_EQ(moved->node()->position(), board->startTilePos[1][1]);
  }
}

// A later tower watered the shift tower's tile; a quick undo has just restored its energy, but the new field object
// comes 0.11 s after the old one goes. The slide is taken back the way it went, not read again from the tile.
TEST_F(TowerTest, AShiftTowerSlidesBackTheWayItWentWhateverItsTileShowsWhenItLeaves) {
  content = [&] { AddField(1, 1, 1); };
  Load();
  Run(0.2f);
  Tile* moved = At(1, 1);
  TowerScript* tower = PlayerTower({}, 1, 0);
  Place(tower, 1, 1);
  Run(1.6f);
  ASSERT_EQ(moved->x, 2);
  moved->PowerChange(nullptr, -1, true);
  Run(0.2f);
  moved->PowerChange(nullptr, 1, true);
  // Two frames are shorter than the 0.11 s gap, so the tile still shows water although its power
  // is energy again. If the undo read the tile, it would reverse water's step of -1 and send the
  // tile from x = 2 to 3 instead of back to 1.
  Frames(2);
  ASSERT_TRUE(moved->HasWaterField()) << "the old field is still there";
  tower->DetachFromTile();
  EXPECT_EQ(moved->x, 1);
  EXPECT_EQ(board->GetTileAt(1, 1), moved);
}

TEST_F(TowerTest, OnlyLevelTowersOfTheFirstThreeKindsAreBuiltAtStart) {
  for (int id = 0; id <= 5; ++id) {
    SCOPED_TRACE(id);
    TowerScript* tower = nullptr;
    content = [&] {
      AddField(2, 1, -1);
      // From (2,1) these offsets reach (2,2) and (3,1). Neither has a field of its own, so they
      // turn to -1 only if the tower on the water tile was built.
      tower = AddLevelTower(2, 1, id, {{0, -1}, {1, 0}});
    };
    Load();
    EXPECT_FALSE(tower->playerTower);
    EXPECT_EQ(tower->isAttachedToTile, id <= 2);
    // Level towers change their tiles at once, and make no flash.
    EXPECT_EQ(At(2, 2)->powerLvl, id <= 2 ? -1 : 0);
    EXPECT_EQ(At(3, 1)->powerLvl, id <= 2 ? -1 : 0);
    EXPECT_FALSE(At(2, 2)->resourceFlash);
  }
}

TEST_F(TowerTest, ALevelTowerOffTheBoardSaysWhereItIs) {
  TowerScript* tower = nullptr;
  content = [&] { tower = AddLevelTower(0, 0, 1, {{0, -1}}); };
  Load(false);
  // The move has to come between Load(false) and the first frame, because in that frame the tower
  // looks for its tile and logs the position where it found none.
  tower->node()->SetPosition({-10, 0.5f, 0});
  Frames(1);
  EXPECT_TRUE(log.Has("No tile for tower at (-10.00, 0.50, 0.00)"));
  EXPECT_FALSE(tower->isAttachedToTile);
}

TEST_F(TowerTest, InLevels25To39EveryTowerStandsOnCreep) {
  // Both ends of the range, and the level just outside each end.
  for (int lvl : {24, 25, 39, 40}) {
    SCOPED_TRACE(lvl);
    level = lvl;
    content = [&] {
      AddField(0, 0, 1);
      AddLevelTower(0, 0, 0, {{1, 0}});
    };
    Load();
    Place(PlayerTower({{0, -1}}), 1, 0);
    const int want = lvl >= 25 && lvl <= 39 ? 1 : 0;
    EXPECT_EQ(ChildCount(0, 0, host->towerCreepPrefab), want);
    EXPECT_EQ(ChildCount(1, 0, host->towerCreepPrefab), want);
    EXPECT_EQ(At(1, 0)->hasCreep, want == 1);
    // On levels 24 and 40 this adds the first creep, from 0 to 1. On 25 and 39 one is already
    // there, and the count has to stay at 1.
    At(1, 0)->SpawnCreep();
    EXPECT_EQ(ChildCount(1, 0, host->towerCreepPrefab), 1) << "one creep decoration per tile";
  }
}

TEST_F(TowerTest, BuildingAttachesOnceSpreadsTheTilesKindAndTakesTheStrawberry) {
  StrawberryScript* berry = nullptr;
  content = [&] {
    AddField(1, 1, -1);
    berry = AddChild(1, 1, "strawberry", "Strawberry")->AddComponent<StrawberryScript>();
  };
  Load();
  Run(0.2f);
  TowerScript* tower = PlayerTower({{1, 0}, {0, 1}});
  Place(tower, 1, 1);
  EXPECT_EQ(tower->node()->parent(), tileNodes[1][1]);
  EXPECT_NEAR(tower->node()->position().y, Tileset::CellCentre(1, 1).y - 0.05f, 1e-5);
  EXPECT_TRUE(tower->isAttachedToTile);
  EXPECT_FALSE(At(1, 1)->floorSprite->enabled());
  EXPECT_TRUE(berry->gotMe);
  EXPECT_EQ(host->strawberries, 1);
  Run(0.5f);
  EXPECT_EQ(At(2, 1)->powerLvl, -1) << "a tower on water spreads water";
  EXPECT_EQ(At(1, 0)->powerLvl, -1);

  // A second attach is refused: it returns a delay of 0 and leaves the tower on its first tile.
  EXPECT_FLOAT_EQ(tower->AttachToTile(At(2, 1)), 0);
  EXPECT_TRUE(log.Has("Already attached to tile"));
  EXPECT_EQ(tower->getTile(), At(1, 1));

  // The Ref turns false once the node is gone, whereas the plain `berry` pointer would dangle, so
  // the check after the wait has to use the Ref.
  Ref<Node> berryNode(berry->node());
  Run(2.8f);
  EXPECT_FALSE(berryNode) << "a taken strawberry goes 2.7 s later";

  EXPECT_EQ(tower->DetachFromTile(), At(1, 1));
  EXPECT_FALSE(tower->isAttachedToTile);
  EXPECT_EQ(tower->DetachFromTile(), nullptr);

  tower->FlashRed();
  EXPECT_EQ(tower->sprite->flashColor, Color(1, 0, 0, 0));
  Run(0.04f);
  EXPECT_GT(tower->sprite->flashMix, 0.9f);
  Run(0.3f);
  EXPECT_NEAR(tower->sprite->flashMix, 0, 1e-4);
}

TEST_F(TowerTest, ATowerOnAWarpGateJumpsInsteadOfAttaching) {
  content = [&] { AddChild(3, 2, "gate", "Untagged")->AddComponent<WarpScript>()->warpZoneNumber = 3; };
  Load();
  TowerScript* tower = PlayerTower({{1, 0}});
  EXPECT_FLOAT_EQ(Place(tower, 3, 2), 0);
  EXPECT_FALSE(tower->isAttachedToTile);
  // Nothing is attached, so the returned delay is 0 and the lock of 2 s is set on the host
  // instead. The warp follows between 2.4 and 2.6 s after landing and carries the gate's zone
  // number.
  EXPECT_NEAR(host->lockedFor, 2, 1e-5);
  Run(2.4f);
  EXPECT_TRUE(host->warps.empty());
  Run(0.2f);
  EXPECT_EQ(host->warps, std::vector<int>{3});
}

}  // namespace
}  // namespace sf::test
