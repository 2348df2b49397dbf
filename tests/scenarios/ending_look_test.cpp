// The ending after the last level as the player meets it: words over every moment of the long zoom from its first
// seconds, the credits one person at a time, THE END last, and "Tap to continue" all along, whose press opens the end
// screen (and only that: the end screen waits for a tap of its own). The zoom ends on the figure's face drawn for the
// view, not on the figure's pixels grown to blocks.
//
// The PNG stays in the temporary folder's sparkfield_ending/; SF_SCREENSHOT_DIR=docs also writes the README's
// screenshot there (ending-last.png, 1280 x 720: the zoom's last moment with its words).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "flow/ending_captions.h"
#include "flow/game_manager.h"
#include "platform/camera.h"
#include "platform/render.h"
#include "presentation/ending_close_up.h"
#include "platform/node.h"
#include "platform/ui.h"
#include "scenarios/look_game.h"
#include "scenarios/run_in_process.h"
#include "support/test_support.h"

namespace sf {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const char* kWinLastLevel = "2,0;1,1;3,1;0,0;4,3";

class EndingRun : public test::RunFolderTest {
 protected:
  static std::vector<std::string> Words(const json& state) {
    std::vector<std::string> out;
    for (const json& t : state["texts"])
      if (t["name"].get<std::string>().rfind("Ending", 0) == 0) out.push_back(t["text"]);
    return out;
  }
};

TEST_F(EndingRun, TheEndingsWordsShowWithinTenSecondsAndATapGoesOnToTheEndScreen) {
  const test::RunResult r = test::RunInProcess(
      {"LVL78", "--trace", "--moves", std::string(kWinLastLevel) + ";wait:4;wait:4;ui:EndingTap;wait:3"}, data.string());
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.states.size(), 10u);
  // Four seconds after the last tower the figure has shown, and with it the words and the way on.
  const std::vector<std::string> early = Words(r.states[5]);
  EXPECT_NE(std::find(early.begin(), early.end(), "Tap to continue"), early.end());
  EXPECT_EQ(early.size(), 2u) << "a line for the moment and the way on";
  EXPECT_EQ(r.states[6]["scene"], "LVL78");
  EXPECT_EQ(r.states[8]["scene"], "END") << "the tap went on to the end screen";
  EXPECT_EQ(r.last()["scene"], "END") << "and stayed there: THE END is read";
  bool theEnd = false;
  for (const json& t : r.last()["texts"]) theEnd = theEnd || t["text"] == "THE END";
  EXPECT_TRUE(theEnd);
}

TEST(EndingLook, TheZoomsLastMomentShowsItsWordsInViewAndWritesAPng) {
  const char* docs = std::getenv("SF_SCREENSHOT_DIR");
  const auto shots = fs::path(::testing::TempDir()) / "sparkfield_ending";
  fs::create_directories(shots);
  test::LookGame g(1280, 720);
  ASSERT_TRUE(g.Open("LVL78"));
  g.Do(kWinLastLevel);
  EndingCaptions* captions = GameManager::instance->GetComponent<EndingCaptions>();
  ASSERT_NE(captions, nullptr);
  // Until the zoom's last step the figure itself shows; from it, its face drawn for the view covers the view.
  Node* closeUpNode = g.world.Find("EndingCloseUp");
  ASSERT_NE(closeUpNode, nullptr);
  EndingCloseUp* closeUp = closeUpNode->GetComponent<EndingCloseUp>();
  ASSERT_TRUE(g.StepUntil([&] { return captions->time() > 45; }, 60));
  EXPECT_FALSE(closeUp->picture->enabled()) << "not before the last step";
  ASSERT_TRUE(g.StepUntil([&] { return captions->time() > 52; }, 70));
  ASSERT_EQ(g.world.scenes().activeSceneName(), "LVL78");
  EXPECT_TRUE(closeUp->Shown());
  {
    const Camera* cam = g.world.mainCamera();
    const float halfH = cam->orthographicSize, halfW = halfH * cam->aspect();
    const Vec3 eye = cam->node()->position(), at = closeUpNode->position();
    const Picture* art = test::ShippedArt::Get().sprites.FindPicture("endingCloseUp");
    ASSERT_NE(art, nullptr);
    const Vec2 size = art->worldSize();
    EXPECT_LE(at.x - size.x / 2, eye.x - halfW);
    EXPECT_GE(at.x + size.x / 2, eye.x + halfW);
    EXPECT_LE(at.y - size.y / 2, eye.y - halfH + 0.01f);
    EXPECT_GE(at.y + size.y / 2, eye.y + halfH - 0.01f);
  }
  test::Fonts fonts;
  for (const char* name : {"EndingLine", "EndingTap"}) {
    Node* n = g.world.Find(name);
    ASSERT_NE(n, nullptr) << name;
    ASSERT_TRUE(n->activeInHierarchy()) << name;
    Text* t = n->GetComponent<Text>();
    EXPECT_TRUE(fonts.text.ProvidesAllGlyphs(t->text()));
    EXPECT_GE(t->color.a, 0.85f) << name;
  }
  EXPECT_EQ(g.world.Find("EndingLine")->GetComponent<Text>()->text(), "THE END");
  std::string error;
  EXPECT_TRUE(g.SavePng(shots / "ending-last.png", &error)) << error;
  if (docs) {
    EXPECT_TRUE(g.SavePng(fs::path(docs) / "ending-last.png", &error)) << error;
  }
}

}  // namespace
}  // namespace sf
