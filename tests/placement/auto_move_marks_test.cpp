// The automatic towers' tiles are marked on the board from the start, so that the player plans around them before
// taking a tower: every target of a tower still to come shows, and a target's mark goes out once its tower is built
// (and comes back when an undo brings that tower back to the gate).
#include "board/build_marker.h"
#include "flow/play_fixture.h"
#include "platform/animator.h"

namespace sf::test {
namespace {

class AutoMoveMarks : public PlayFixture {
 protected:
  void SetUp() override {
    AddLevel({57, "Auto", {0, 0, 0, 0}, false, false, false, [](PlayFixture& f) {
                for (int x = 0; x < 4; ++x) f.AddField(x, 1, 1);
                f.AddHouse(4, 3, {-1});
                // The second and the fourth arc fly by themselves.
                f.settings->autoMoveTargets[1] = f.At(3, 1);
                f.settings->autoMoveTargets[3] = f.At(1, 1);
              }});
    Play("LVL57");
  }
  void WaitForGate() {
    for (int i = 0; i < 600 && !runner.GateOpen(); ++i) Frames(1);
    ASSERT_TRUE(runner.GateOpen());
  }
  // The cells whose markers show an automatic tower's target.
  std::vector<std::string> Marked() const {
    std::vector<std::string> out;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) {
        BuildMarker* m = At(x, y)->buildMarker.get();
        Animator* a = m ? m->canBuildAnimator.get() : nullptr;
        if (a && a->GetBool("target")) out.push_back(std::to_string(x) + "," + std::to_string(y));
      }
    return out;
  }
};

TEST_F(AutoMoveMarks, EveryTargetStillToComeIsMarkedBeforeItsTowerIsTaken) {
  Frames(2);
  const std::vector<std::string> both{"1,1", "3,1"};
  EXPECT_EQ(Marked(), both) << "before the first tower is taken";
  Place(0, 1);
  Settle();
  EXPECT_EQ(Marked(), both) << "the second tower waits at the gate: its tile is still marked";
  Place(0, 1);  // flies to (3,1) whatever the drop
  Settle();
  WaitForGate();
  ASSERT_TRUE(At(3, 1)->HasTower());
  EXPECT_EQ(Marked(), std::vector<std::string>{"1,1"}) << "a built target's mark goes out";
  Do("undo");
  Settle();
  WaitForGate();
  EXPECT_FALSE(At(3, 1)->HasTower());
  EXPECT_EQ(Marked(), both) << "the undo brings the tower, and its mark, back";
}

TEST_F(AutoMoveMarks, TheMarkShowsWhileAPlayersTowerIsDraggedOverTheBoard) {
  Frames(2);
  runner.PointerDown(Screen(Gate()->node()->position()));
  Frames(1);
  runner.PointerMove(Screen(Tileset::CellCentre(0, 1)));
  Frames(3);
  Animator* a = At(3, 1)->buildMarker->canBuildAnimator.get();
  ASSERT_TRUE(a);
  EXPECT_EQ(a->GetInteger("state"), BuildMarker::CAN_BUILD_ALLOW) << "the tile could take the dragged tower";
  EXPECT_TRUE(a->GetBool("target"));
}

}  // namespace
}  // namespace sf::test
