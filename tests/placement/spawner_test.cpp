// The placement controller: refused drops fly back, the phone offset, the automatic move (and its flight back from a
// tile that cannot take the tower), drops beside a wrapping board, enemy crystals, the pick flash and the landing
// squeeze.
#include "board/enemy_crystal.h"
#include "flow/play_fixture.h"
#include "placement/tweens.h"
#include "platform/animator.h"

namespace sf::test {
namespace {

// Carry and Release split a drag in two, so that a test can inspect the tower in mid-drag or move
// the pointer elsewhere before letting go.
class Placement : public PlayFixture {
 protected:
  static void Board(PlayFixture& f) {
    for (int x = 0; x < 4; ++x) f.AddField(x, 1, 1);
    f.AddHouse(4, 3, {-1});
  }
  Vec2 GateAt() const { return Screen(Gate()->node()->position()); }
  // Picks the tower and carries it to a world point (the pointer's point, not the tower's).
  void Carry(Vec3 pointer) {
    // The press needs a frame of its own so that the tower is picked before the pointer moves. The
    // later frames let the drag catch up with the new point.
    runner.PointerDown(GateAt());
    Frames(1);
    runner.PointerMove(Screen(pointer));
    Frames(3);
  }
  // One frame handles the release and nothing waits for the landing or the flight back. Callers
  // must run that time themselves before they check the result.
  void Release(Vec3 pointer) {
    runner.PointerUp(Screen(pointer));
    Frames(1);
  }
};

TEST_F(Placement, AReleaseOverTheInterfaceFlashesTheTowerRedLocksForASecondAndReArmsTheGate) {
  struct Case {
    const char* name;
    bool overRestart;  // else over the gate itself
  };
  for (const Case c : {Case{"over the restart control", true}, Case{"over the gate", false}}) {
    SCOPED_TRACE(c.name);
    AddLevel({1, "Back", {0, 1}, false, false, false, Board});
    Play("LVL1");
    const Vec3 over = c.overRestart ? RestartControl()->node()->position() : Gate()->node()->position();
    // The tower first hovers over a tile that could take it. The release over the interface must
    // then refuse the drop and not fall back on that last tile.
    Carry(Tileset::CellCentre(1, 1));
    // The reference turns false once the node is destroyed, which lets the test time the end of
    // the flight after the spawner has let go of the tower.
    Ref<Node> tower = Spawner()->draggedTowerInstance;
    ASSERT_TRUE(tower);
    runner.PointerMove(Screen(over));
    Frames(2);
    Release(over);
    EXPECT_FALSE(Spawner()->draggedTowerInstance);
    // The lock starts at 1 s and one frame has passed since the release, which leaves about 0.98
    // s.
    EXPECT_GT(gm()->turns().restartButtonLockTimer(), 0.95f);
    EXPECT_EQ(tower->GetComponent<TowerScript>()->sprite->flashColor, (Color{1, 0, 0, 0}));
    EXPECT_TRUE(gm()->session().buildTowers().empty());
    EXPECT_EQ(sounds()->deny->voice().playCount() > 0, true);
    Run(0.9f);
    EXPECT_TRUE(tower) << "the flight takes 1 s in all";
    Run(0.2f);
    EXPECT_FALSE(tower);
    EXPECT_TRUE(runner.GateOpen());
    // Order 0 means that the refused tower itself is back at the gate, not the second one of the
    // level.
    EXPECT_EQ(Gate()->towerOrderId, 0);
    EXPECT_EQ(gm()->session().turnId(), 0);
  }
}

TEST_F(Placement, OnPhonesTheTowerRidesAQuarterUnitAboveTheFingerAndTheTileUnderItCounts) {
  struct Case {
    PlatformKind platform;
    int builtRow;
  };
  // The finger is near the top of row 1; a quarter unit higher is row 2.
  const Vec3 finger{Tileset::CellCentre(2, 1).x, -0.2f, 0};
  // The same finger point serves both platforms: -0.2 lies in row 1, and -0.2 + 0.25 = 0.05 lies
  // in row 2. Row 2 gets a field at (2,2) so that either tile can take the tower.
  for (const Case c : {Case{PlatformKind::Desktop, 1}, Case{PlatformKind::IOS, 2}}) {
    SCOPED_TRACE(c.builtRow);
    world.device().platform = c.platform;
    AddLevel({1, "Offset", {0, 1}, false, false, false, [](PlayFixture& f) {
                Board(f);
                f.AddField(2, 2, 1);
              }});
    Play("LVL1");
    Spawner()->Start();  // the phone offset is read at start
    Carry(finger);
    const float rise = c.platform == PlatformKind::Desktop ? 0 : 0.25f;
    EXPECT_NEAR(Spawner()->draggedTowerInstance->position().y, finger.y + rise, 1e-4);
    // The hovered tile follows the tower's raised position, not the finger. Were it taken from the
    // finger, the phone case would build in row 1.
    EXPECT_EQ(Spawner()->previouslyDraggedTile.get(), At(2, c.builtRow));
    Release(finger);
    Run(0.25f);  // phones confirm the release first
    Settle();
    EXPECT_TRUE(At(2, c.builtRow)->HasTower());
  }
  EXPECT_TRUE(Has("Haptic: heavy impact")) << "iOS gives haptic feedback";
}

TEST_F(Placement, ATowerWithAnAutomaticTargetFliesThereAndIgnoresReleasesOnTheWay) {
  AddLevel({57, "Auto", {0, 1}, false, false, false, [](PlayFixture& f) {
              Board(f);
              // The index is the tower's order in the level, so the first tower flies to (3,1) and
              // the second has no entry.
              f.settings->autoMoveTargets[0] = f.At(3, 1);
            }});
  Play("LVL57");
  // The pointer goes to (0,1), itself a free field, so a drop wrongly honoured there would show up
  // as a tower on that tile.
  Carry(Tileset::CellCentre(0, 1));
  EXPECT_TRUE(Has("Found target tile for tower 0, x=3, y=1"));
  EXPECT_TRUE(Spawner()->autoMove);
  Release(Tileset::CellCentre(0, 1));
  EXPECT_TRUE(TowerSpawnerPro::instance->dragging) << "the release does nothing";
  EXPECT_FALSE(Spawner()->ReturnTower()) << "and the flight cannot be called back";
  // Together with the few frames spent since the pick, 1.4 s still falls just short of the 1.5 s
  // flight, so nothing may be built yet.
  Run(1.4f);
  EXPECT_TRUE(gm()->session().buildTowers().empty());
  Run(0.4f);  // 1.5 s of flight, then the 0.2 s landing
  Settle();
  EXPECT_TRUE(At(3, 1)->HasTower());
  EXPECT_FALSE(At(0, 1)->HasTower());
  EXPECT_FALSE(Spawner()->autoMove);
  EXPECT_EQ(gm()->session().turnId(), 1);
  // The second tower has no target and follows the pointer.
  Place(1, 1);
  Settle();
  EXPECT_TRUE(At(1, 1)->HasTower());
}

TEST_F(Placement, ATowerWhoseAutomaticTargetCannotTakeItFliesBackToTheGate) {
  AddLevel({57, "Auto", {0, 1}, false, false, false, [](PlayFixture& f) {
              Board(f);
              f.settings->autoMoveTargets[0] = f.At(4, 1);  // no field: nothing can be built there
            }});
  Play("LVL57");
  Carry(Tileset::CellCentre(0, 1));
  Ref<Node> tower = Spawner()->draggedTowerInstance;
  ASSERT_TRUE(tower);
  Release(Tileset::CellCentre(0, 1));
  // Measured from the release, 1.6 s is past the end of the 1.5 s flight, so the target has
  // already turned the tower down and the way back has begun.
  Run(1.6f);  // the flight
  EXPECT_FALSE(Spawner()->autoMove);
  EXPECT_FALSE(Spawner()->draggedTowerInstance) << "the tower is on its way back, not hanging over the tile";
  // The way back takes about 1 s, and 1.2 s outlasts it. After that the node must be gone and the
  // gate open again.
  Run(1.2f);
  Settle();
  EXPECT_FALSE(tower);
  EXPECT_FALSE(At(4, 1)->HasTower());
  EXPECT_TRUE(gm()->session().buildTowers().empty());
  EXPECT_TRUE(runner.GateOpen()) << "the same tower waits at the gate again";
  EXPECT_EQ(Gate()->towerOrderId, 0);
  EXPECT_EQ(gm()->session().turnId(), 0);
}

TEST_F(Placement, ADropBesideAWrappingBoardLandsOnTheFoldedTile) {
  // The drop and the board are the same in both rounds and the wrap flag alone differs, so the
  // flag must account for the result.
  for (const bool wrap : {true, false}) {
    SCOPED_TRACE(wrap);
    AddLevel({1, "Wrap", {0, 1}, false, wrap, false, [](PlayFixture& f) {
                Board(f);
                // The shared board leaves column 4 without a field. This one gives the folded drop
                // a tile that can take the tower.
                f.AddField(4, 1, 1);
              }});
    Play("LVL1");
    // The point lies one column to the left of column 0, which folds to column 4, the last of the
    // five. Without wrapping it is off the board and the tower flies back.
    Do("drop:-3.3,-0.7");  // left of column 0, in row 1
    Run(1.2f);
    Settle();
    EXPECT_EQ(At(4, 1)->HasTower(), wrap);
    EXPECT_EQ(gm()->session().turnId(), wrap ? 1 : 0);
  }
}

TEST_F(Placement, ATowerWhosePowerWouldReachAnEnemyCrystalIsRefused) {
  AddLevel({1, "Crystal", {0, 1}, false, false, false, [](PlayFixture& f) {
              Board(f);
              // The crystal stands on (2,1), next to the tile of the drop. The refusal must
              // therefore come from the tiles the arc would power and not from the tile it is
              // built on.
              f.world.Instantiate(board_template::kEnemyCrystal, f.tileNodes[2][1], Tileset::CellCentre(2, 1));
            }});
  Play("LVL1");
  Animator* crystal = At(2, 1)->GetEnemy()->GetComponent<Animator>();
  Do("1,1");  // the arc powers (1,1) and (2,1)
  EXPECT_TRUE(Has("Got rocks, cant build! 1"));
  // The trigger is read before more time runs, while the request to the animator is still set. The
  // flight back is waited for afterwards.
  EXPECT_TRUE(crystal->GetTrigger("explode"));
  Run(1.2f);
  Settle();
  EXPECT_FALSE(At(1, 1)->HasTower());
  EXPECT_EQ(gm()->session().turnId(), 0);
  EXPECT_TRUE(runner.GateOpen());
}

TEST_F(Placement, ThePickFlashRisesInATenthAndFallsBackToNothing) {
  AddLevel({1, "Flash", {0}, false, false, false, Board});
  Play("LVL1");
  Carry(Tileset::CellCentre(1, 1));
  SpriteRenderer* body = Spawner()->draggedTowerInstance->GetComponent<TowerScript>()->sprite.get();
  // Carry has used up only a few frames since the pick, less than the tenth of a second the flash
  // takes to rise, so the peak still lies ahead of this loop.
  float peak = 0;
  for (int i = 0; i < 14; ++i) {
    peak = std::max(peak, body->flashMix);
    Frames(1);
  }
  // The bound stays below 1 because sampling once a frame can miss the top of the flash.
  EXPECT_GT(peak, 0.8f);
  // The spawner's own value and the one on the sprite must both end at zero, or the tower would
  // keep a tint while it is dragged.
  EXPECT_FLOAT_EQ(Spawner()->mix, 0);
  EXPECT_FLOAT_EQ(body->flashMix, 0);
}

TEST_F(Placement, TheLandingSqueezePeaksAtOneAndFifteenHundredthsOnEachAxisInTurn) {
  AddLevel({1, "Squeeze", {0}, false, false, false, Board});
  Play("LVL1", false);
  Node* n = world.CreateNode("squeezed");
  anim::Tweens::Squeeze(n, 0.75f);
  float peakX = 0, peakY = 0;
  double atX = 0, atY = 0;
  const double start = world.time();
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    // The strict comparison keeps the first frame at which the largest scale was seen, so the
    // stored time is when the peak is reached and not when it ends.
    if (n->localScale().x > peakX) peakX = n->localScale().x, atX = world.time() - start;
    if (n->localScale().y > peakY) peakY = n->localScale().y, atY = world.time() - start;
  }
  EXPECT_NEAR(peakX, 1.15f, 1e-3);
  EXPECT_NEAR(peakY, 1.15f, 1e-3);
  // The width peaks after 0.05 s and the height after 0.10 s, about frames 3 and 6 at 60 a second.
  // A frame of tolerance covers the sampling.
  EXPECT_NEAR(atX, 0.05, kFrame + 1e-3);
  EXPECT_NEAR(atY, 0.10, kFrame + 1e-3);
  // After one second both axes must be back at 1, or each landing would leave the tower slightly
  // stretched.
  EXPECT_NEAR(n->localScale().x, 1, 1e-3);
  EXPECT_NEAR(n->localScale().y, 1, 1e-3);
}

}  // namespace
}  // namespace sf::test
