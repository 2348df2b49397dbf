// The shipped game played with the keyboard alone, through the headless backend's scripted keys: the cursor walks the
// board, Space takes the gate's tower and builds it where the cursor is, and the level is won without the pointer.
#include <gtest/gtest.h>

#include "board/build_marker.h"
#include "board/tile.h"
#include "board/tileset.h"
#include "flow/keyboard_play.h"
#include "placement/tower_spawner_pro.h"
#include "platform/animator.h"
#include "scenarios/look_game.h"

namespace sf::test {
namespace {

class KeyboardAlone : public ::testing::Test {
 protected:
  LookGame game{1280, 720};

  void Frame() { game.backend.Step(game.world); }
  bool Won() const { return GameManager::instance && GameManager::instance->session().tintShown(); }
  // One key (or chord) pressed for a frame, then let go.
  void Tap(std::vector<Key> keys) {
    game.backend.PressKeys(game.world, keys);
    while (game.backend.KeysPending()) Frame();
    Frame();
  }
  void Walk(int dx, int dy) {
    for (; dx > 0; --dx) Tap({Key::Right});
    for (; dx < 0; ++dx) Tap({Key::Left});
    for (; dy > 0; --dy) Tap({Key::Up});
    for (; dy < 0; ++dy) Tap({Key::Down});
  }
  bool WaitForGate() {
    for (int i = 0; i < 60 * 30 && !game.runner->GateOpen(); ++i) Frame();
    return game.runner->GateOpen();
  }
  KeyboardPlay& keys() { return *GameManager::instance->parts().keyboardPlay; }
};

TEST_F(KeyboardAlone, Level5IsWonWithTheKeysAndTheCursorShowsTheDragsPreview) {
  ASSERT_TRUE(game.Open("LVL5"));
  game.runner->DismissLesson();
  const Vec2 pointer = game.world.input().pointerPosition();
  ASSERT_EQ(keys().cursorX, KeyboardPlay::kStartX);
  ASSERT_EQ(keys().cursorY, KeyboardPlay::kStartY);
  // The winning line 1,0; 3,1; 3,0, walked from the cursor's start at (2,2).
  const struct {
    int dx, dy;
  } walks[] = {{-1, -2}, {2, 1}, {0, -1}};
  for (const auto& w : walks) {
    Walk(w.dx, w.dy);
    ASSERT_TRUE(WaitForGate());
    Tap({Key::Space});
    ASSERT_TRUE(keys().carrying);
    for (int i = 0; i < 10; ++i) Frame();
    // The carried tower sits over the cursor's cell and the cell shows the drag's "would land here".
    Tile* under = GameManager::instance->session().tileset()->GetTileAt(keys().cursorX, keys().cursorY, false);
    ASSERT_NE(under, nullptr);
    Animator* marker = under->buildMarker->GetComponent<Animator>();
    EXPECT_EQ(marker->GetInteger("state"), BuildMarker::CAN_BUILD_PLACE);
    Node* cursor = keys().cursor.get();
    EXPECT_TRUE(cursor->activeInHierarchy());
    EXPECT_NEAR(cursor->position().x, under->node()->position().x, 1e-4);
    Tap({Key::Space});
    EXPECT_FALSE(keys().carrying);
  }
  for (int i = 0; i < 60 * 10 && !Won(); ++i) Frame();
  EXPECT_TRUE(Won());
  EXPECT_EQ(game.world.input().pointerPosition(), pointer) << "the pointer was never used";
}

}  // namespace
}  // namespace sf::test
