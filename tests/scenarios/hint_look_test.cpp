// The hint as the player sees it on a phone: the hint control under the menu tab, and after a tap the
// breathing golden marker on the tile the next tower should go on. The PNG stays in the temporary folder's
// sparkfield_hint/ to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "board/tileset.h"
#include "scenarios/look_game.h"
#include "solver/hint_service.h"

namespace sf::test {
namespace {

TEST(HintLook, ATapOnThePhonesHintControlLightsTheNextTilesMarker) {
  std::vector<ContentError> errors;
  const auto levels = std::filesystem::path(SF_SOURCE_DIR) / "levels";
  const auto content = LoadPlayContent(levels, &errors);
  ASSERT_TRUE(content);
  auto hints = std::make_shared<solver::HintService>(content->kinds, levels, content->game);
  LookGame g(1300, 600, PlatformKind::Android, hints);
  ASSERT_TRUE(g.Open("LVL5"));
  g.runner->DismissLesson();
  auto find = [&](const std::string& base) {
    const DrawList list = g.Drawn();
    return std::find_if(list.begin(), list.end(), [&](const DrawItem& i) {
             return i.picture.substr(0, i.picture.rfind(':')) == base && i.picture.rfind("buildMarker:", 0) != 0;
           }) != list.end();
  };
  EXPECT_TRUE(find("hint")) << "the control shows";
  auto markerAt = [&](int x, int y) -> std::string {
    for (const DrawItem& i : g.Drawn())
      if (i.picture.rfind("buildMarker:", 0) == 0 && Distance(i.position.xy(), Tileset::CellCentre(x, y).xy()) < 0.01f)
        return i.picture;
    return {};
  };
  EXPECT_EQ(markerAt(1, 0), "");

  Node* control = GameManager::instance->node()->FindDeep("HintButton");
  ASSERT_NE(control, nullptr);
  const Vec2 at = g.runner->ScreenOf(control->position());
  g.runner->PointerDown(at);
  g.runner->Step();
  g.runner->PointerUp(at);
  // The search answers on a thread of its own, in real time whatever the frames: wait on the answer, with a deadline
  // only a hung search reaches (a machine under load or a sanitizer build answers at its own pace).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (markerAt(1, 0).empty() && std::chrono::steady_clock::now() < deadline) {
    g.runner->Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_FALSE(markerAt(1, 0).empty()) << "no hint within 120 s";
  const std::string lit = markerAt(1, 0);
  EXPECT_TRUE(lit == "buildMarker:8" || lit == "buildMarker:9") << lit;

  const auto shots = std::filesystem::path(::testing::TempDir()) / "sparkfield_hint";
  std::filesystem::create_directories(shots);
  std::string error;
  g.runner->StepSeconds(0.3f);
  EXPECT_TRUE(g.SavePng(shots / "hint-1300x600.png", &error)) << error;
}

}  // namespace
}  // namespace sf::test
