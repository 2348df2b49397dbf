// Power: the timed cascade of a player's tower, the immediate one of level towers and mines, the change of one tile
// with its resource object and flash, and the quiet restore.
#include "board_fixture.h"

#include "enemies/worm.h"
#include "platform/animator.h"

namespace sf::test {
namespace {

class PowerTest : public BoardFixture {
 protected:
  // Steps until every listed tile holds `kind` (or `limit` seconds pass); returns when each got it, from now.
  std::vector<double> LandingTimes(const std::vector<Tile*>& tiles, int kind, float limit = 1.5f) {
    const double start = world.time();
    std::vector<double> at(tiles.size(), -1);
    while (world.time() - start < limit) {
      Frames(1);
      for (size_t i = 0; i < tiles.size(); ++i)
        if (at[i] < 0 && tiles[i]->powerLvl == kind) at[i] = world.time() - start;
    }
    return at;
  }
};

TEST_F(PowerTest, ACascadeSpreadsTheLandingsEvenlyOverItsTime) {
  struct Case {
    int tiles;
    float total;  // delayPowerLargeFx for more than four tiles, else delayPowerFx
  };
  for (const Case c : {Case{5, 0.5f}, Case{4, 0.6f}, Case{1, 0.6f}}) {
    SCOPED_TRACE(c.tiles);
    content = [&] { AddField(0, 1, 1); };
    Load();
    host->delayPowerFx = 0.6f;
    host->delayPowerLargeFx = 0.5f;
    host->lockedFor = 0;
    Offsets pattern;
    std::vector<Tile*> row;
    for (int x = 0; x < c.tiles; ++x) {
      pattern.push_back({x, 1});  // the tiles below, left to right
      row.push_back(At(x, 0));
    }
    EXPECT_FLOAT_EQ(Place(PlayerTower(pattern), 0, 1), c.total);
    EXPECT_NEAR(host->lockedFor, c.total, 1e-5);
    const std::vector<double> at = LandingTimes(row, 1);
    for (int i = 0; i < c.tiles; ++i) {
      const double due = i * c.total / c.tiles;
      EXPECT_GE(at[i], due - 1e-5) << "tile " << i;
      EXPECT_LE(at[i], due + kFrame + 1e-5) << "tile " << i;
    }
  }
}

// Tiles reached twice through the wrap, inactive tiles and cells off a board that does not wrap leave no gaps.
TEST_F(PowerTest, DroppedAndRepeatedTilesDoNotCountTowardsTheTiming) {
  struct Case {
    bool wraps;
    Offsets pattern;
    std::vector<std::pair<int, int>> targets;  // in landing order
  };
  const Case cases[] = {
      {true, {{1, 0}, {6, 0}, {-1, 0}, {2, 0}, {1, 0}, {0, -1}}, {{1, 1}, {4, 1}, {0, 2}}},
      {false, {{-1, 0}, {1, 0}, {2, 0}, {0, 3}, {0, -1}}, {{1, 1}, {0, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wraps);
    edgeLoop = c.wraps;
    content = [&] { AddField(0, 1, 1); };
    Load();
    tileNodes[2][1]->SetActive(false);
    std::vector<Tile*> targets;
    for (auto [x, y] : c.targets) targets.push_back(At(x, y));
    Place(PlayerTower(c.pattern), 0, 1);
    const std::vector<double> at = LandingTimes(targets, 1);
    const double step = host->delayPowerFx / targets.size();
    for (size_t i = 0; i < targets.size(); ++i) {
      EXPECT_GE(at[i], i * step - 1e-5) << i;
      EXPECT_LE(at[i], i * step + kFrame + 1e-5) << i;
    }
    EXPECT_EQ(At(2, 1)->powerLvl, 0);
  }
}

TEST_F(PowerTest, ACascadeStopsAtAMineThatIsNotPoweredYetAndTheMineSpreadsWhenItsTileChanges) {
  for (bool minePowered : {false, true}) {
    SCOPED_TRACE(minePowered);
    MineScript* mine = nullptr;
    content = [&] {
      AddField(0, 0, 1);
      mine = AddMine(3, 0, {{0, -1}, {0, -2}});
    };
    Load();
    if (minePowered) mine->houseScript->powered = true;
    ASSERT_FALSE(mine->towerScript->playerTower);  // board start-up made it a level tower
    Place(PlayerTower({{1, 0}, {2, 0}, {3, 0}, {4, 0}}), 0, 0);
    const std::vector<double> at = LandingTimes({At(1, 0), At(2, 0), At(3, 0), At(3, 1), At(3, 2), At(4, 0)}, 1);
    EXPECT_NEAR(at[2], 0.2, kFrame + 1e-5);
    if (!minePowered) {
      EXPECT_TRUE(mine->houseScript->IsPowered());
      EXPECT_DOUBLE_EQ(at[3], at[2]);  // the mine's own pattern changes at once, in the same frame
      EXPECT_DOUBLE_EQ(at[4], at[2]);
      EXPECT_LT(at[5], 0) << "the tile after the mine keeps its kind";
    } else {
      EXPECT_LT(at[3], 0) << "a powered mine does not spread again";
      EXPECT_NEAR(at[5], 0.3, kFrame + 1e-5);
    }
  }
}

TEST_F(PowerTest, MinesFeedingEachOtherLinkOnceAndNeverToThemselves) {
  MineScript *a = nullptr, *b = nullptr;
  content = [&] {
    AddField(0, 0, 1);
    a = AddMine(1, 0, {{1, 0}, {0, -1}});
    b = AddMine(2, 0, {{0, 0}, {-1, 0}, {0, -1}});  // its own tile first, then back to the first mine
  };
  Load();
  Place(PlayerTower({{1, 0}}), 0, 0);
  Frames(3);
  EXPECT_TRUE(a->houseScript->IsPowered());
  EXPECT_TRUE(b->houseScript->IsPowered());
  EXPECT_EQ(At(1, 1)->powerLvl, 1);
  EXPECT_EQ(At(2, 1)->powerLvl, 1);
  ASSERT_EQ(a->powers.size(), 1u);
  EXPECT_EQ(a->powers[0].get(), b);
  EXPECT_TRUE(a->poweredBy.empty());
  ASSERT_EQ(b->poweredBy.size(), 1u);
  EXPECT_EQ(b->poweredBy[0].get(), a);
  EXPECT_TRUE(b->powers.empty());
  EXPECT_TRUE(a->Chained(b));
  EXPECT_FALSE(b->Chained(a));
}

// Creep, a worm or solid rocks keep the tile's kind and resource, but its house still counts and it still flashes;
// toggle rocks do not stop power.
TEST_F(PowerTest, CoveredTilesKeepTheirKindButTheirHousesAreTold) {
  struct Case {
    const char* name;
    const char* tag;
    bool keeps;
  };
  const Case cases[] = {
      {"creep", "Creep", true}, {"worm", "Worm", true}, {"rocks", "Blocker", true}, {"toggleRocks", "Blocker", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HouseScript* house = nullptr;
    // Ids, not pointers: a destroyed object's memory may hold its replacement.
    ObjectId authored;
    content = [&] {
      AddField(0, 0, 1);
      authored = AddField(1, 0, -1)->id();
      house = AddHouse(1, 0, {1});
      AddChild(1, 0, c.name, c.tag);
    };
    Load();
    SettleLevel();
    const ObjectId before = At(1, 0)->resource.id();
    EXPECT_EQ(At(1, 0)->powerLvl, c.keeps ? 0 : -1);
    EXPECT_EQ(before == authored, c.keeps) << "a covered tile keeps the authored object";
    Place(PlayerTower({{1, 0}}), 0, 0);
    Run(0.3f);
    EXPECT_EQ(At(1, 0)->powerLvl, c.keeps ? 0 : 1);
    EXPECT_EQ(At(1, 0)->resource.id() == before, c.keeps);
    EXPECT_EQ(house->currentResources.back(), 1);
    EXPECT_TRUE(At(1, 0)->resourceFlash);
  }
}

TEST_F(PowerTest, TheQuietRestoreChangesWormTilesTellsNoHouseAndSetsMinesFromTheKind) {
  HouseScript* house = nullptr;
  MineScript* mine = nullptr;
  content = [&] {
    AddChild(1, 0, "worm", "Worm")->AddComponent<Worm>();
    house = AddHouse(1, 0, {1});
    AddField(2, 0, 1);
    mine = AddMine(3, 0, {{0, -1}});
  };
  Load();
  SettleLevel();

  At(1, 0)->PowerChange(nullptr, 1, true);
  At(3, 0)->PowerChange(nullptr, -1, true);
  Run(0.2f);
  EXPECT_EQ(At(1, 0)->powerLvl, 1);
  ASSERT_TRUE(At(1, 0)->resource);
  EXPECT_EQ(At(1, 0)->resource->tag(), "EnergyField");
  EXPECT_TRUE(house->currentResources.empty());
  EXPECT_FALSE(At(1, 0)->resourceFlash);
  EXPECT_TRUE(mine->houseScript->IsPowered());
  EXPECT_EQ(At(3, 1)->powerLvl, 0) << "a restored mine spreads nothing";

  // Back to no kind: the resource object goes and none is made in its place.
  Node* energy = At(2, 0)->resource.get();
  ASSERT_NE(energy, nullptr);
  At(2, 0)->PowerChange(nullptr, 0, true);
  At(3, 0)->PowerChange(nullptr, 0, true);
  Run(0.3f);
  EXPECT_EQ(At(2, 0)->powerLvl, 0);
  EXPECT_FALSE(At(2, 0)->resource);
  EXPECT_EQ(ChildCount(2, 0, host->CrystalPrefab), 0);
  EXPECT_FALSE(mine->houseScript->IsPowered());
}

TEST_F(PowerTest, EnergyOntoWaterReplacesTheResourceOnTime) {
  content = [&] {
    AddField(0, 0, 1);
    AddField(1, 0, -1);
  };
  Load();
  SettleLevel();
  Node* water = At(1, 0)->resource.get();
  ASSERT_NE(water, nullptr);
  ASSERT_EQ(water->name(), host->WaterPrefab);
  Place(PlayerTower({{1, 0}}), 0, 0);
  Frames(1);  // the first tile of a cascade lands in the next frame
  ASSERT_EQ(At(1, 0)->powerLvl, 1);
  const double landed = world.time();
  Ref<Node> old(water);
  auto since = [&] { return world.time() - landed; };

  // Frame by frame: the water fades within 0.03 s, is gone from 0.09 s, and the energy object comes at 0.11 s.
  bool sawGap = false;
  while (since() < 0.2) {
    Frames(1);
    const double t = since();
    SCOPED_TRACE(t);
    EXPECT_EQ(static_cast<bool>(old), t < 0.09 - 1e-6);
    if (old && t >= 0.03) {
      for (SpriteRenderer* s : old->GetComponentsInChildren<SpriteRenderer>()) EXPECT_NEAR(s->color.a, 0, 1e-4);
    }
    const Node* r = At(1, 0)->resource.get();
    if (t < 0.11 - 1e-6) {
      EXPECT_TRUE(r == nullptr || r == old.get());
      sawGap = sawGap || r == nullptr;
    } else {
      ASSERT_NE(r, nullptr);
    }
  }
  EXPECT_TRUE(sawGap);
  EXPECT_EQ(At(1, 0)->resource->name(), host->CrystalPrefab);
  EXPECT_EQ(At(1, 0)->resource->tag(), "EnergyField");
}

// A slow frame (a browser tab busy, a hitch) can pass the old object's removal and the new one's making at once: the
// timed call comes first in the frame and must not take the object on its way out for the new one.
TEST_F(PowerTest, OneLongFrameStillLeavesTheNewResource) {
  content = [&] {
    AddField(0, 0, 1);
    AddField(1, 0, -1);
  };
  Load();
  SettleLevel();
  Place(PlayerTower({{1, 0}}), 0, 0);
  Frames(1);
  ASSERT_EQ(At(1, 0)->powerLvl, 1);
  world.Step(0.15f);
  Frames(1);
  ASSERT_TRUE(At(1, 0)->resource);
  EXPECT_EQ(At(1, 0)->resource->name(), host->CrystalPrefab);
  EXPECT_TRUE(At(1, 0)->CanBuild());
}

TEST_F(PowerTest, TheResourceObjectDependsOnTheHouseSize) {
  using Name = std::string LevelHost::*;  // none: no resource object
  struct Case {
    int size;  // 99: no house
    Name energy;
    Name water;
  };
  const Case cases[] = {{99, &LevelHost::CrystalPrefab, &LevelHost::WaterPrefab},
                        {-1, &LevelHost::CrystalSpreadPrefab, &LevelHost::WaterSpreadPrefab},
                        {0, nullptr, nullptr},
                        {1, &LevelHost::CrystalSpread0Prefab, &LevelHost::WaterSpread0Prefab},
                        {2, &LevelHost::CrystalSpread1Prefab, &LevelHost::WaterSpread1Prefab},
                        {3, &LevelHost::CrystalSpread2Prefab, &LevelHost::WaterSpread2Prefab},
                        {4, nullptr, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    content = [&] {
      if (c.size != 99) AddHouse(1, 0, {1}, c.size);
      AddField(2, 0, -1);
      if (c.size != 99) AddHouse(2, 0, {1}, c.size);
    };
    Load();
    At(1, 0)->PowerChange(nullptr, 1);
    Run(0.2f);
    for (auto [x, kind, name] : {std::tuple{1, 1, c.energy}, std::tuple{2, -1, c.water}}) {
      EXPECT_EQ(At(x, 0)->powerLvl, kind);
      Node* r = At(x, 0)->resource.get();
      if (!name) {
        EXPECT_EQ(r, nullptr);
      } else {
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->name(), host->*name);
      }
    }
  }
}

TEST_F(PowerTest, AFlashComesAfterTheFirstSecondAndIsReplayedWhileItLives) {
  content = [&] { AddField(0, 0, 1); };
  Load();
  Place(PlayerTower({{1, 0}}), 0, 0);
  Run(0.3f);
  EXPECT_FALSE(At(1, 0)->resourceFlash) << "no flash in the first second of a level";
  SettleLevel();

  At(1, 0)->PowerChange(nullptr, -1);
  Node* flash = At(1, 0)->resourceFlash.get();
  ASSERT_NE(flash, nullptr);
  EXPECT_EQ(flash->name(), host->waterUpFlashEffect);
  EXPECT_EQ(flash->localPosition(), (Vec3{0, 0.02f, 0}));
  Run(0.5f);
  At(1, 0)->PowerChange(nullptr, 1);
  EXPECT_EQ(At(1, 0)->resourceFlash.get(), flash) << "a live flash is replayed, not made again";
  EXPECT_EQ(flash->GetComponent<Animator>()->state(), "PowerUpTile");
  EXPECT_EQ(flash->GetComponent<Animator>()->playCount(), 2);
  EXPECT_EQ(log.Count("power change na zasob"), 0) << "the energy change replayed the flash";
  Run(0.6f);
  EXPECT_FALSE(At(1, 0)->resourceFlash) << "a flash lives one second from when it was made";
  At(1, 0)->PowerChange(nullptr, 1);
  ASSERT_TRUE(At(1, 0)->resourceFlash);
  EXPECT_EQ(At(1, 0)->resourceFlash->name(), host->powerUpFlashEffect);
  EXPECT_EQ(log.Count("power change na zasob"), 1);
}

}  // namespace
}  // namespace sf::test
