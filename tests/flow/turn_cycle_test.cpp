// The turn cycle through the pointer: listener order and ids, the turn's timeline and locks, warp drops, the restart
// hint, the handed-out counter and the restart control's states.
#include <stdexcept>

#include "flow/play_fixture.h"
#include "placement/warp_script.h"
#include "presentation/full_screen_transition.h"

namespace sf::test {
namespace {

// A turn listener standing in for a creep piece (no order) or a worm piece (its turnOrder).
struct FakePiece : Behaviour {
  std::vector<std::string>* journal = nullptr;
  std::string name;
  std::optional<int> order;
  bool throws = false;
  void Start() override {
    GameManager* gm = GameManager::instance.get();
    std::function<int()> key;
    if (order) key = [o = *order] { return o; };
    GameManager::AddListener(gm->onNextTurn, this, [this](int id) {
      journal->push_back(name + " plays " + std::to_string(id));
      if (throws) throw std::runtime_error(name + " broke");
    }, key);
    GameManager::AddListener(gm->onUndoTurn, this, [this](int id) {
      journal->push_back(name + " undoes " + std::to_string(id));
    }, key);
  }
  void OnDestroy() override {
    if (GameManager* gm = GameManager::instance.get()) {
      GameManager::RemoveListeners(gm->onNextTurn, this);
      GameManager::RemoveListeners(gm->onUndoTurn, this);
    }
  }
};

class TurnCycle : public PlayFixture {
 protected:
  std::vector<std::string> journal;
  FakePiece* AddPiece(int x, int y, std::string name, std::optional<int> order, bool throws = false) {
    FakePiece* p = AddChild(x, y, name, "Untagged")->AddComponent<FakePiece>();
    p->journal = &journal;
    p->name = std::move(name);
    p->order = order;
    p->throws = throws;
    return p;
  }
  // Two energy tiles and a water tile in the bottom row; a house that needs three energies keeps the level open.
  static void OpenBoard(PlayFixture& f) {
    f.AddField(0, 0, 1);
    f.AddField(1, 0, 1);
    f.AddField(2, 0, 1);
    f.AddField(3, 0, -1);
    f.AddHouse(4, 3, {1, 1, 1});
  }
};

TEST_F(TurnCycle, ListenersPlayCreepFirstThenWormsByTurnOrderAndUndoWithTheSameId) {
  AddLevel({1, "Order", {0, 0, 0}, false, false, false, [this](PlayFixture& f) {
              OpenBoard(f);
              AddPiece(4, 2, "worm2", 2);
              AddPiece(4, 1, "creep", std::nullopt);
              AddPiece(4, 0, "worm1", 1);
            }});
  Play("LVL1");
  Place(0, 0);
  Place(2, 0);
  Settle();
  EXPECT_EQ(gm()->session().turnId(), 2);
  EXPECT_TRUE(Has("Next turn 0"));
  EXPECT_TRUE(Has("Next turn 1"));
  Do("undo");
  Settle();
  EXPECT_EQ(gm()->session().turnId(), 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"creep plays 0", "worm1 plays 0", "worm2 plays 0", "creep plays 1",
                                               "worm1 plays 1", "worm2 plays 1", "creep undoes 1", "worm1 undoes 1",
                                               "worm2 undoes 1"}));
  EXPECT_TRUE(Has("Undo turn 1"));
}

TEST_F(TurnCycle, AFailingListenerIsLoggedAndTheOthersAndTheCounterCarryOn) {
  AddLevel({1, "Broken", {0, 0}, false, false, false, [this](PlayFixture& f) {
              OpenBoard(f);
              AddPiece(4, 1, "creep", std::nullopt, true);
              AddPiece(4, 0, "worm", 1);
            }});
  Play("LVL1");
  Place(0, 0);
  Settle();
  EXPECT_EQ(gm()->session().turnId(), 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"creep plays 0", "worm plays 0"}));
  EXPECT_TRUE(Has("Exception: creep broke"));
  // The next turn is handed out as usual and played with the next id.
  Place(1, 0);
  Settle();
  EXPECT_EQ(gm()->session().turnId(), 2);
  EXPECT_EQ(journal.back(), "worm plays 1");
}

TEST_F(TurnCycle, TheTurnRunsAtTheEffectTimePlusAFifthAndTheRestartControlWaitsForTheLocks) {
  play.game.delayPowerFx = 0.5f;  // a two-tile pattern takes 0.5 s
  RegisterContent();
  AddLevel({1, "Timing", {0, 0}, false, false, false, [this](PlayFixture& f) {
              OpenBoard(f);
              AddPiece(4, 1, "creep", std::nullopt);
            }});
  Play("LVL1");
  Place(0, 0);  // returns once released; the tower then lands in 0.2 s
  double built = -1, played = -1, interactable = -1;
  while (world.time() < 10 && (played < 0 || interactable < 0)) {
    Frames(1);
    if (built < 0 && !gm()->session().buildTowers().empty()) built = world.time();
    if (played < 0 && !journal.empty()) played = world.time();
    if (built >= 0 && interactable < 0 && RestartControl()->interactable) interactable = world.time();
  }
  ASSERT_GE(built, 0);
  EXPECT_NEAR(played - built, 0.7, kFrame + 1e-3);
  EXPECT_GE(interactable - built, 0.7 + 2.0 / 30 - 1e-3);
  // Handing out the next tower holds the control for another 1/30 s at least.
  EXPECT_LE(interactable - built, 0.7 + 4.0 / 30 + kFrame);
}

TEST_F(TurnCycle, ATowerDroppedOnAWarpGateStartsNoTurnAndHandsOutNoTower) {
  AddLevel({1, "Warp", {0, 0}, false, false, false, [](PlayFixture& f) {
              OpenBoard(f);
              f.AddChild(2, 2, "warp", "Untagged")->AddComponent<WarpScript>()->warpZoneNumber = 3;
            }});
  AddLevel({1, "Warp level", {0}, false, false, false, OpenBoard}, "LVLwarp3");
  Play("LVL1");
  Place(2, 2);
  Frames(30);  // the drop is built at once, with no landing move
  EXPECT_EQ(gm()->session().buildTowers().size(), 1u);
  EXPECT_FALSE(gm()->turns().turnPending());
  ASSERT_TRUE(gm()->session().buildTowers().back().tower);
  EXPECT_FALSE(gm()->session().buildTowers().back().tower->activeSelf());
  EXPECT_GT(gm()->turns().restartButtonLockTimer(), 1.0f);
  Run(1.5f);
  EXPECT_EQ(gm()->session().turnId(), 0);
  EXPECT_EQ(gm()->session().firstLockedButton(), 1);
  EXPECT_FALSE(Has("Next turn 0"));
  EXPECT_EQ(world.scenes().activeSceneName(), "LVL1");
  // The jump covers the view from 1 s to 2.5 s after the drop, and the cover fades over the warp level.
  auto* cover = gm()->GetComponentInChildren<FullScreenTransition>(true);
  ASSERT_NE(cover, nullptr);
  EXPECT_TRUE(cover->Covering());
  EXPECT_GT(cover->cutoffMix, 0.5f);
  Run(1.1f);
  EXPECT_EQ(world.scenes().activeSceneName(), "LVLwarp3");
  EXPECT_TRUE(gm()->win().inWarp());
  EXPECT_TRUE(cover->Covering());
  EXPECT_LT(cover->fadeMix, 1);
  Run(1);
  EXPECT_FALSE(cover->enabled()) << "faded away over the warp level";
}

TEST_F(TurnCycle, TheRestartHintShowsWhenNoTowerIsLeftOrNoTileCanTakeOne) {
  struct Case {
    const char* name;
    std::vector<int> towers;
    std::function<void(PlayFixture&)> content;
    int placements;
  };
  const Case cases[] = {
      // Two towers, both used, buildable tiles left and the house not powered.
      {"no tower left", {0, 0}, OpenBoard, 2},
      // Towers remain, but the one powered tile is taken by the first tower, whose power goes to a house.
      {"no free powered tile", {1, 1, 1}, [](PlayFixture& f) {
         f.AddField(0, 0, 1);
         f.AddHouse(0, 1, {-1});
       }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AddLevel({2, c.name, c.towers, false, false, false, c.content});
    Play("LVL2");
    Node* hint = gm()->parts().restartFlareFx.get();
    ASSERT_TRUE(hint);
    EXPECT_FALSE(hint->activeSelf());
    for (int i = 0; i < c.placements; ++i) {
      EXPECT_FALSE(hint->activeSelf());
      Place(i, 0);
      Settle();
    }
    EXPECT_TRUE(hint->activeSelf());
    // Taking the turn back hides it again.
    Do("undo");
    Settle();
    EXPECT_FALSE(hint->activeSelf());
  }
}

TEST_F(TurnCycle, ALoopingLevelHandsOutTowersWithoutEndButCountsNoFurtherThanSix) {
  AddLevel({1, "Loop", {0, 1}, true, false, false, [](PlayFixture& f) {
              for (int x = 0; x < 5; ++x)
                for (int y = 0; y < 3; ++y) f.AddField(x, y, 1);
              f.AddHouse(4, 3, {-1});
            }});
  Play("LVL1");
  for (int i = 0; i < 8; ++i) {
    Place(i % 5, i / 5);
    Settle();
  }
  EXPECT_EQ(gm()->session().turnId(), 8);
  EXPECT_EQ(gm()->session().firstLockedButton(), 6);
  EXPECT_FALSE(gm()->parts().restartFlareFx->activeSelf());
}

TEST_F(TurnCycle, TheRestartControlIsInteractableOnlyWithATowerPlacedAndNoLockRunning) {
  AddLevel({1, "Control", {0, 0}, false, false, false, OpenBoard});
  Play("LVL1");
  Run(1);
  EXPECT_FALSE(RestartControl()->interactable) << "no tower placed yet";
  Place(0, 0);
  Frames(1);
  EXPECT_FALSE(RestartControl()->interactable) << "locked while the turn plays";
  Settle();
  EXPECT_TRUE(RestartControl()->interactable);
  Do("undo");
  Settle();
  Run(1);
  EXPECT_FALSE(RestartControl()->interactable) << "undoing the last tower disables it";
}

}  // namespace
}  // namespace sf::test
