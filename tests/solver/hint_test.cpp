// The hint in the game: H (or the hint control on phones) lights the marker of the tile the tower at the gate should
// go on, worked out by the solver from the board as it stands; when no win is left, the restart hint shows instead.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "board/build_marker.h"
#include "board/tile.h"
#include "board/tileset.h"
#include "flow/level_hint.h"
#include "platform/animator.h"
#include "platform/input.h"
#include "platform/node.h"
#include "platform/ui.h"
#include "solver/hint_service.h"
#include "solver/level_play.h"

namespace sf::solver::test {
namespace {

class Hint : public ::testing::Test {
 protected:
  std::shared_ptr<HintService> hints = std::make_shared<HintService>(Content().kinds, LevelsDir(), Content().game);

  static GameManager* Gm() { return GameManager::instance.get(); }
  static bool Lit(int x, int y) {
    Tile* t = Gm()->session().tileset()->GetTileAt(x, y, false);
    BuildMarker* m = t ? t->buildMarker.get() : nullptr;
    Animator* a = m ? m->canBuildAnimator.get() : nullptr;
    return a && a->GetBool("hint");
  }
  // The cells whose markers the hint lights.
  static std::vector<std::string> LitCells() {
    std::vector<std::string> out;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (Lit(x, y)) out.push_back(std::to_string(x) + "," + std::to_string(y));
    return out;
  }
  static bool RestartHint() {
    Node* fx = Gm()->parts().restartFlareFx.get();
    return fx && fx->activeSelf();
  }
  // Presses H and waits for the answer.
  static void AskWithKey(GameSide& game) {
    game.world.input().PressKey(Key::H);
    game.runner.Step();
    game.world.input().ReleaseKey(Key::H);
    WaitForAnswer(game);
  }
  // The search runs on a thread of its own, in real time whatever the game's frames: the wait is on its answer, with a
  // deadline only a hung search reaches (an optimised or a sanitizer build answers at its own pace).
  static void WaitForAnswer(GameSide& game) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (LitCells().empty() && !RestartHint() && std::chrono::steady_clock::now() < deadline) {
      game.runner.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
};

TEST_F(Hint, TheKeyLightsTheTileOfTheNextWinningDropUntilTheBoardChanges) {
  GameSide game(hints);
  std::string error;
  ASSERT_TRUE(game.Open("LVL5", &error)) << error;
  EXPECT_TRUE(LitCells().empty());
  AskWithKey(game);
  EXPECT_EQ(LitCells(), std::vector<std::string>{"1,0"});
  EXPECT_FALSE(RestartHint());

  ASSERT_TRUE(game.Do("1,0", &error)) << error;
  EXPECT_TRUE(LitCells().empty()) << "a placed tower puts the hint out";
  AskWithKey(game);
  EXPECT_EQ(LitCells(), std::vector<std::string>{"3,1"}) << "worked out from the board after the slide";
  ASSERT_TRUE(game.Do("undo", &error)) << error;
  EXPECT_TRUE(LitCells().empty()) << "an undo puts the hint out";
}

TEST_F(Hint, WhenNoWinIsLeftTheRestartHintShows) {
  GameSide game(hints);
  std::string error;
  ASSERT_TRUE(game.Open("LVL2", &error)) << error;
  ASSERT_TRUE(game.Do("2,1", &error)) << error;  // energy first washes away the puddle the house needs
  EXPECT_FALSE(RestartHint()) << "a tower is left and it has tiles to go on";
  AskWithKey(game);
  EXPECT_TRUE(RestartHint());
  EXPECT_TRUE(LitCells().empty());
}

TEST_F(Hint, PhonesHaveAHintControlBesideTheRestartControl) {
  GameSide phone(hints, PlatformKind::Android);
  std::string error;
  ASSERT_TRUE(phone.Open("LVL3", &error)) << error;
  phone.runner.DismissLesson();
  Node* control = phone.world.Find("HintButton");
  ASSERT_NE(control, nullptr);
  ASSERT_TRUE(control->activeInHierarchy());
  const Vec2 at = phone.runner.ScreenOf(control->position());
  phone.runner.PointerDown(at);
  phone.runner.Step();
  phone.runner.PointerUp(at);
  phone.runner.Step();
  WaitForAnswer(phone);
  EXPECT_EQ(LitCells(), std::vector<std::string>{"4,0"});
}

TEST_F(Hint, DesktopsHaveTheKeyAndNoControl) {
  GameSide desktop(hints);
  std::string error;
  ASSERT_TRUE(desktop.Open("LVL3", &error)) << error;
  Node* control = Gm()->node()->FindDeep("HintButton");
  ASSERT_NE(control, nullptr);
  EXPECT_FALSE(control->activeSelf());
}

}  // namespace
}  // namespace sf::solver::test
