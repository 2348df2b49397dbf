// The reading and motion settings through `sparkfield run` and on screen: the options' switch stops level 40's
// shake (the left panel stays where it stands) and is remembered, the size button goes round 100, 125 and 150 %, and
// the options drawn at 150 % keep every text in view.
//
// The PNG stays in the temporary folder's sparkfield_access/; SF_SCREENSHOT_DIR=docs also writes the README's
// screenshot there (options-150.png, 1280 x 720).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/camera.h"
#include "platform/node.h"
#include "platform/ui.h"
#include "scenarios/look_game.h"
#include "scenarios/run_in_process.h"
#include "support/test_support.h"

namespace sf {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class AccessRun : public test::RunFolderTest {
 protected:
  // Where the menu tab on the left panel stands in each state printed after the win of level 40.
  std::vector<std::pair<double, double>> TabAfterRocket(const std::string& before) {
    const test::RunResult r =
        Run({"LVL40", "--trace", "--moves", before + "4,0;4,1;3,2;2,3;wait:2;wait:0.5;wait:0.5;wait:0.5"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::pair<double, double>> out;
    for (const json& s : r.states)
      if (s["won"] == true)
        if (const json tab = Element(s, "MenuTab"); tab.is_object()) out.emplace_back(tab["x"], tab["y"]);
    return out;
  }
};

TEST_F(AccessRun, ReducedMotionKeepsThePanelStillAfterTheRocketsWinAndIsRemembered) {
  const auto shaken = TabAfterRocket("");
  ASSERT_GE(shaken.size(), 4u);
  bool moved = false;
  for (const auto& p : shaken) moved = moved || p != shaken.front();
  EXPECT_TRUE(moved) << "the rocket's launch shakes the world";

  fs::remove_all(data);
  const auto still = TabAfterRocket("ui:MenuTab;ui:OptionsButton;ui:MotionButton;ui:OptionsClose;");
  ASSERT_GE(still.size(), 4u);
  for (const auto& p : still) EXPECT_EQ(p, still.front()) << "the panel stays where it stands";
  // The switch is remembered by the next run, and shows as on.
  const test::RunResult next = Run({"LVL0", "--moves", "ui:MenuTab;ui:OptionsButton"});
  ASSERT_EQ(next.status, 0) << next.err;
  EXPECT_EQ(Element(next.last(), "MotionButton")["picture"], "lang_button_chosen");
  const auto stillAgain = TabAfterRocket("");
  for (const auto& p : stillAgain) EXPECT_EQ(p, stillAgain.front());
}

TEST_F(AccessRun, TheTextSizeButtonGoesRoundItsThreeSizes) {
  const test::RunResult r = Run({"LVL0", "--trace", "--moves",
                                 "ui:MenuTab;ui:OptionsButton;ui:TextSizeButton;ui:TextSizeButton;ui:TextSizeButton"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> labels;
  for (size_t i = 1; i < r.states.size(); ++i)
    for (const json& t : r.states[i]["ui"])
      if (t["kind"] == "text" && t["text"].get<std::string>().rfind("Text ", 0) == 0) labels.push_back(t["text"]);
  EXPECT_EQ(labels, (std::vector<std::string>{"Text 100%", "Text 125%", "Text 150%", "Text 100%", "Text 100%"}));
}

TEST(AccessLook, TheOptionsAt150PercentWriteAPngWithEveryTextInView) {
  const char* docs = std::getenv("SF_SCREENSHOT_DIR");
  const auto shots = fs::path(::testing::TempDir()) / "sparkfield_access";
  fs::create_directories(shots);
  test::LookGame g(1280, 720);
  ASSERT_TRUE(g.Open("LVL0"));
  g.Do("ui:MenuTab;ui:OptionsButton;ui:TextSizeButton;ui:TextSizeButton");
  EXPECT_FLOAT_EQ(g.world.textScale, 1.5f);
  const Camera* cam = g.world.mainCamera();
  const float halfW = cam->orthographicSize * cam->aspect(), halfH = cam->orthographicSize;
  test::Fonts fonts;
  Node* options = GameManager::instance->menus().parts().optionsMenu.get();
  for (Text* t : options->GetComponentsInChildren<Text>()) {
    if (t->text().empty()) continue;
    const Vec2 size = fonts.DrawnSize(*t) * g.world.textScale;
    const Vec3 p = t->node()->position();
    EXPECT_LE(std::fabs(p.x - cam->node()->position().x) + size.x / 2, halfW + 1e-3f) << t->text();
    EXPECT_LE(std::fabs(p.y - cam->node()->position().y) + size.y / 2, halfH + 1e-3f) << t->text();
  }
  std::string error;
  EXPECT_TRUE(g.SavePng(shots / "options-150.png", &error)) << error;
  if (docs) {
    EXPECT_TRUE(g.SavePng(fs::path(docs) / "options-150.png", &error)) << error;
  }
}

}  // namespace
}  // namespace sf
