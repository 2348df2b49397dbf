// Undo and restart through the restart control: the tap, the hold, the hard press, their refusals, and what an undo
// restores (the board from the snapshots, the houses, the tower on its button, the turn counter and the listeners).
#include "flow/play_fixture.h"

namespace sf::test {
namespace {

struct UndoListener : Behaviour {
  std::vector<int>* undone = nullptr;
  void Start() override {
    GameManager::AddListener(GameManager::instance->onUndoTurn, this, [this](int id) { undone->push_back(id); });
  }
};

class Undo : public PlayFixture {
 protected:
  std::vector<int> undone;

  // Energy at (0,0) and (2,0), water at (1,1); a house at (1,0) that wants energy, energy and water.
  void ThreeTurnLevel(bool creep = false) {
    AddLevel({3, "Three", {0, 0, 2, 0}, false, false, creep, [this](PlayFixture& f) {
                f.AddField(0, 0, 1);
                f.AddField(2, 0, 1);
                f.AddField(1, 1, -1);
                f.AddField(3, 2, 1);
                f.AddHouse(1, 0, {1, 1, -1});
                f.AddChild(4, 3, "listener", "Untagged")->AddComponent<UndoListener>()->undone = &undone;
              }});
    Play("LVL3");
  }
  std::vector<int> BoardKinds() const {
    std::vector<int> kinds;
    for (int y = 3; y >= 0; --y)
      for (int x = 0; x < 5; ++x) kinds.push_back(At(x, y)->powerLvl);
    return kinds;
  }
  static std::vector<int> Flat(const LevelSession::BoardSnapshot& s) {
    std::vector<int> out;
    for (const auto& row : s) out.insert(out.end(), row.begin(), row.end());
    return out;
  }
  HouseScript* House() const { return At(1, 0)->GetHouse(); }
  Vec2 RestartAt() const { return Screen(RestartControl()->node()->position()); }
  // Presses the restart control with the first finger, holds it for `seconds` (pressing with `pressure` from the
  // second frame on) and lifts it.
  void Press(float seconds, float pressure = 1) {
    Input& in = world.input();
    in.SetTouch({0, RestartAt(), TouchPhase::Began, 1, 5});
    Frames(1);
    const double until = world.time() + seconds - kFrame - 1e-6;
    while (world.time() < until) {
      in.SetTouch({0, RestartAt(), TouchPhase::Stationary, pressure, 5});
      Frames(1);
    }
    in.SetTouch({0, RestartAt(), TouchPhase::Ended, 1, 5});
    Frames(1);
  }
};

TEST_F(Undo, ATapAfterThreeTurnsRestoresTheBoardAndHousesOfTheSecondAndReturnsTheThirdTower) {
  ThreeTurnLevel();
  Place(0, 0);  // energy to (0,0) and the house's tile
  Place(1, 1);  // water to (1,1) and (2,1)
  Settle();
  const std::vector<int> afterTwo = BoardKinds();
  const std::vector<int> houseAfterTwo = House()->currentResources;
  Place(2, 0);  // energy to (2,0) and, leftwards, the house again
  Settle();
  ASSERT_EQ(House()->currentResources, (std::vector<int>{1, 1}));
  ASSERT_EQ(gm()->session().backHistory().size(), 4u);
  Ref<Node> third = TowerOn(2, 0);
  ASSERT_TRUE(third);

  Do("undo");
  Settle();
  EXPECT_EQ(gm()->session().turnId(), 2);
  EXPECT_EQ(undone, (std::vector<int>{2}));
  ASSERT_EQ(gm()->session().backHistory().size(), 3u);
  EXPECT_EQ(BoardKinds(), afterTwo);
  EXPECT_EQ(BoardKinds(), Flat(gm()->session().backHistory()[2]));
  EXPECT_EQ(House()->currentResources, houseAfterTwo);
  EXPECT_EQ(gm()->session().houseHistory().size(), 3u);
  EXPECT_FALSE(third) << "the tower flew back to its button and is gone from the board";
  EXPECT_FALSE(At(2, 0)->HasTower());
  EXPECT_EQ(Gate()->towerOrderId, 2);
  EXPECT_FALSE(Gate()->locked);
  EXPECT_TRUE(Gate()->control()->interactable);
  EXPECT_EQ(gm()->session().buildTowers().size(), 2u);
  EXPECT_EQ(gm()->session().firstLockedButton(), 3);
  EXPECT_TRUE(Has("UndoHistory 3"));
}

TEST_F(Undo, ATapWhileDraggingWithNothingPlacedOnlyReturnsTheDraggedTower) {
  ThreeTurnLevel();
  const Vec2 gate = Screen(Gate()->node()->position());
  runner.PointerDown(gate);
  Frames(1);
  runner.PointerMove(Screen(Tileset::CellCentre(2, 2)));
  Frames(3);
  ASSERT_TRUE(Spawner()->draggedTowerInstance);
  const std::vector<int> before = BoardKinds();
  gm()->history().Restart();  // the control's click
  EXPECT_FALSE(Spawner()->draggedTowerInstance);
  EXPECT_FALSE(TowerSpawnerPro::instance->dragging);
  Run(1.2f);
  runner.PointerUp(Screen(Tileset::CellCentre(2, 2)));
  Frames(1);
  EXPECT_TRUE(Has("Nothing to place"));
  EXPECT_EQ(gm()->session().turnId(), 0);
  EXPECT_TRUE(gm()->session().buildTowers().empty());
  EXPECT_EQ(BoardKinds(), before);
  EXPECT_EQ(gm()->session().firstLockedButton(), 1);
  // The queue re-armed the gate when the tower arrived; the next pick works.
  Settle();
  EXPECT_FALSE(Gate()->locked);
  Place(0, 0);
  Settle();
  EXPECT_EQ(gm()->session().turnId(), 1);
}

TEST_F(Undo, AHoldTakesBackEveryTowerATenthApartAndLeavesTheControlDisabled) {
  ThreeTurnLevel();
  Place(0, 0);
  Place(1, 1);
  Place(2, 0);
  Place(3, 2);
  Settle();
  ASSERT_EQ(gm()->session().buildTowers().size(), 4u);
  std::vector<double> returns;
  size_t count = gm()->session().buildTowers().size();
  runner.PointerDown(RestartAt());
  for (int frame = 0; frame < 120; ++frame) {
    if (frame == 15) runner.PointerUp(RestartAt());  // held for 0.25 s
    Frames(1);
    if (gm()->session().buildTowers().size() < count) {
      count = gm()->session().buildTowers().size();
      returns.push_back(world.time());
    }
  }
  ASSERT_EQ(returns.size(), 4u);
  for (size_t i = 1; i < returns.size(); ++i) EXPECT_NEAR(returns[i] - returns[i - 1], 0.1, kFrame + 1e-3);
  EXPECT_EQ(gm()->session().turnId(), 0);
  EXPECT_EQ(undone, (std::vector<int>{3, 2, 1, 0}));
  Settle();
  Run(1);
  EXPECT_FALSE(RestartControl()->interactable);
  EXPECT_EQ(gm()->session().backHistory().size(), 1u);
  EXPECT_EQ(Gate()->towerOrderId, 0);
}

TEST_F(Undo, AHoldReleasedBeforeAFifthIsATapThatUndoesOneTurn) {
  ThreeTurnLevel();
  Place(0, 0);
  Place(1, 1);
  Settle();
  Press(0.15f);
  Settle();
  EXPECT_EQ(gm()->session().turnId(), 1);
  EXPECT_EQ(undone, (std::vector<int>{1}));
}

TEST_F(Undo, AHardPressFromPressureThreeTakesBackEveryTurn) {
  struct Case {
    float pressure;
    int turnsLeft;  // a press too soft is just a tap
    bool returnedAll;
  };
  for (const Case c : {Case{2.9f, 2, false}, Case{3.0f, 0, true}}) {
    SCOPED_TRACE(c.pressure);
    ThreeTurnLevel();
    Place(0, 0);
    Place(1, 1);
    Place(2, 0);
    Settle();
    const size_t mark = Mark();
    Press(3 * kFrame, c.pressure);
    Settle();
    const auto lines = LinesSince(mark);
    EXPECT_EQ(gm()->session().turnId(), c.turnsLeft);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Returned all towers"), c.returnedAll ? 1 : 0);
    // While the hard press lasts the request repeats and the locks refuse it.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Nothing to return") > 0, c.returnedAll);
  }
}

TEST_F(Undo, AFingerThatSlidesOffTheControlMakesNoHardPressLater) {
  ThreeTurnLevel();
  Place(0, 0);
  Place(1, 1);
  Settle();
  Input& in = world.input();
  in.SetTouch({0, RestartAt(), TouchPhase::Began, 1, 5});
  Frames(1);
  const Vec2 away = Screen(Tileset::CellCentre(2, 2));
  in.SetTouch({0, away, TouchPhase::Moved, 1, 5});
  Frames(1);
  for (int i = 0; i < 5; ++i) {  // pressing hard, well before a hold would count
    in.SetTouch({0, away, TouchPhase::Stationary, 4, 5});
    Frames(1);
  }
  in.SetTouch({0, away, TouchPhase::Ended, 1, 5});
  Frames(1);
  Settle();
  EXPECT_EQ(gm()->session().turnId(), 2);
  EXPECT_FALSE(Has("Returned all towers"));
}

TEST_F(Undo, NothingIsTakenBackInACreepInterfaceLevel) {
  ThreeTurnLevel(true);
  Place(0, 0);
  Settle();
  ASSERT_TRUE(RestartControl()->interactable);
  Press(kFrame * 2);
  Settle();
  Press(0.3f);
  Settle();
  Press(kFrame * 3, 3);
  Settle();
  EXPECT_EQ(gm()->session().turnId(), 1);
  EXPECT_TRUE(undone.empty());
  EXPECT_TRUE(Has("Nothing to return"));
}

}  // namespace
}  // namespace sf::test
