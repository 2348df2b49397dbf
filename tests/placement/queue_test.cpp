// The tower queue: which boxes a level gets, the first hand-over, the advance past the gate, the step back and the
// belt animation.
#include "flow/play_fixture.h"

namespace sf::test {
namespace {

// Starts levels with chosen tower lists and follows their boxes through the queue. The box at slot
// 0 hands its tower to the gate, whose towerOrderId then holds that box's id; placing the tower
// moves the boxes one slot down, and PrevTower moves them one slot up. The tests compare snapshots
// of the boxes before and after such moves, and read times, log lines and belt frames for the
// steps between.
class TowerQueue : public PlayFixture {
 protected:
  static void Board(PlayFixture& f) {
    for (int x = 0; x < 4; ++x) f.AddField(x, 0, 1);
    f.AddHouse(4, 3, {-1});
  }
  // The slot changes as the queue moves, while kind and id stay with the box. For example {1, 2,
  // 1} is the box with id 1, standing at slot 1 and holding tower kind 2.
  struct BoxFacts {
    int slot, kind, id;
    bool operator==(const BoxFacts&) const = default;
  };
  std::vector<BoxFacts> Boxes() const {
    std::vector<BoxFacts> out;
    for (const auto& b : Queue()->boxes) out.push_back({b->SlotId(), Queue()->KindOf(b->GetPrefab()), b->GetId()});
    return out;
  }
};

TEST_F(TowerQueue, TowersNamedOnlyInPlacesOneThreeAndFiveMakeThreeBoxesInThatOrder) {
  AddLevel({1, "Gaps", {0, -1, 2, -1, 4}, false, false, false, Board});
  Play("LVL1", false);
  // The -1 entries take up no slot and no id: kinds 0, 2 and 4 keep their numbers but stand at
  // slots 0, 1 and 2.
  EXPECT_EQ(Boxes(), (std::vector<BoxFacts>{{0, 0, 0}, {1, 2, 1}, {2, 4, 2}}));
  EXPECT_EQ(settings->allTowers, 3);
  EXPECT_EQ(Queue()->allBoxes.size(), 25u);
}

TEST_F(TowerQueue, ALoopingLevelFillsAllTwentyFiveBoxesRepeatingItsTowers) {
  AddLevel({1, "Loop", {1, 3}, true, false, false, Board});
  Play("LVL1", false);
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 25u);
  for (int i = 0; i < 25; ++i) {
    EXPECT_EQ(boxes[static_cast<size_t>(i)].kind, i % 2 == 0 ? 1 : 3);
    EXPECT_EQ(boxes[static_cast<size_t>(i)].id, i);
    EXPECT_EQ(boxes[static_cast<size_t>(i)].slot, i);
  }
  // In a looping level this is not the number of boxes: 25 are filled, yet the count is 20.
  EXPECT_EQ(settings->allTowers, 20);
}

TEST_F(TowerQueue, TheFirstBoxHandsOverWithAFlashAfterThreeAndAQuarterSeconds) {
  AddLevel({1, "First", {0, 1}, false, false, false, Board});
  Play("LVL1", false);
  // A negative time means not seen yet. The loop gives up at 5 s, so a gate that never opens fails
  // the checks below instead of hanging the test.
  double unlocked = -1, shown = -1;
  while (world.time() < 5 && shown < 0) {
    EXPECT_TRUE(Gate()->locked || unlocked >= 0);
    Frames(1);
    if (unlocked < 0 && !Gate()->locked) unlocked = gm()->timeOnLevel;
    if (shown < 0 && Gate()->towerImage->enabled() && Gate()->control()->interactable) shown = gm()->timeOnLevel;
  }
  EXPECT_NEAR(unlocked, 3.25, 1.5 * kFrame);
  EXPECT_GE(shown - unlocked, 0.02 - 1e-4) << "the picture appears with the first step of the flash";
  EXPECT_EQ(Gate()->towerOrderId, 0);
  EXPECT_EQ(Gate()->towerImage->sprite, "towerArcBody") << "the picture of the tower's \"Body\"";
  EXPECT_EQ(sounds()->cover->voice().playCount(), 1) << "the lid opens with its sound after 0.7 s on the level";
}

TEST_F(TowerQueue, AnAdvanceSendsTheHandedOverBoxToSlotMinusOneWhereItStaysPut) {
  AddLevel({1, "Advance", {0, 1, 2}, false, false, false, Board});
  Play("LVL1");
  TowerBox* first = Queue()->boxes[0].get();
  const Vec3 at = first->node()->position();
  Place(0, 0);
  Settle();
  EXPECT_TRUE(Has("Not moving to -1"));
  // The used box stays in the list at slot -1, so the box now at the gate is at index 1, not 0.
  EXPECT_EQ(Boxes(), (std::vector<BoxFacts>{{-1, 0, 0}, {0, 1, 1}, {1, 2, 2}}));
  EXPECT_EQ(first->node()->position(), at);
  EXPECT_EQ(Gate()->towerOrderId, 1);
}

TEST_F(TowerQueue, StepsBackEmptyTheGateAtOnceAndAReturnWithoutABoxAtTheGateFails) {
  AddLevel({1, "Back", {0, 1}, false, false, false, Board});
  Play("LVL1");
  Queue()->PrevTower();
  EXPECT_TRUE(Gate()->towerPrefab.empty());
  EXPECT_FALSE(Gate()->towerImage->enabled());
  EXPECT_EQ(Queue()->moving, -1);
  Settle();
  // Stepping back leaves slot 0 empty, which is why ReturnTower finds nothing to hand over. The
  // last of the two boxes is now at slot 2, so the limit for stepping back is reached.
  EXPECT_EQ(Boxes(), (std::vector<BoxFacts>{{1, 0, 0}, {2, 1, 1}}));
  const size_t mark = Mark();
  Queue()->ReturnTower();
  EXPECT_EQ(LinesSince(mark), (std::vector<std::string>{"ReturnTower", "ReturnTower - failed! BUG?"}));
  EXPECT_TRUE(Gate()->towerPrefab.empty());
  // Once its last box stands at a slot as high as the number of boxes, the queue steps back no further.
  Queue()->PrevTower();
  EXPECT_EQ(Boxes(), (std::vector<BoxFacts>{{1, 0, 0}, {2, 1, 1}}));
}

TEST_F(TowerQueue, TheBeltFrameWrapsBothWays) {
  AddLevel({1, "Belt", {0}, false, false, false, Board});
  Play("LVL1");
  BoxController* q = Queue();
  const auto frames = q->beltFrames;
  ASSERT_GE(frames.size(), 2u);
  auto run = [&](int direction, int steps) {
    std::vector<int> seen;
    q->moving = direction;
    for (int i = 0; i < steps; ++i) {
      Run(q->frameDuration);
      seen.push_back(q->nextFrame);
    }
    q->moving = 0;
    return seen;
  };
  // Starting two frames from the end with a zero timer makes each run of frameDuration turn
  // exactly one frame. With n frames, forward gives n-1, 0, 1 and backward from there gives 0,
  // n-1, n-2.
  q->nextFrame = static_cast<int>(frames.size()) - 2;
  q->timer = 0;
  EXPECT_EQ(run(1, 3), (std::vector<int>{static_cast<int>(frames.size()) - 1, 0, 1}));
  EXPECT_EQ(run(-1, 3), (std::vector<int>{0, static_cast<int>(frames.size()) - 1, static_cast<int>(frames.size()) - 2}));
  // Despite its name, nextFrame is the frame already on show once a step is done.
  EXPECT_EQ(q->beltRenderer->sprite, frames[frames.size() - 2]);
}

}  // namespace
}  // namespace sf::test
