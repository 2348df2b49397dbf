// The tower queue as drawn: the crate beside the gate, whose tower comes out after the one waiting at the gate, wears
// a "next" ribbon that follows it along the belt, reads in every language and text size, and goes once no crate waits.
//
// The PNGs stay in the temporary folder's sparkfield_queue/ to be looked at.
#include <gtest/gtest.h>

#include "flow/game_manager.h"
#include "placement/box_controller.h"
#include "placement/tower_box.h"
#include "platform/camera.h"
#include "platform/node.h"
#include "platform/ui.h"
#include "presentation/language_manager.h"
#include "presentation/notice_texts.h"
#include "scenarios/look_game.h"

namespace sf::test {
namespace {

using LM = LanguageManager;

struct Tag {
  Node* node = nullptr;
  Image* plate = nullptr;
  Text* word = nullptr;
};

Tag FindTag() {
  Tag t;
  BoxController* queue = GameManager::instance->parts().boxController.get();
  if (!queue) return t;
  t.node = queue->nextTag.get();
  t.plate = queue->nextTagPlate.get();
  t.word = queue->nextTagWord.get();
  return t;
}

TEST(QueueLook, TheCrateAfterTheGatesTowerIsTaggedNextInEveryLanguageAndSize) {
  const auto shots = std::filesystem::path(::testing::TempDir()) / "sparkfield_queue";
  std::filesystem::create_directories(shots);
  Fonts fonts;
  LookGame g(1280, 720);
  // Level 8's queue: arc (at the gate), side, up; its one line is 4,0 then 4,2 then 0,1.
  ASSERT_TRUE(g.Open("LVL8"));
  g.runner->DismissLesson();
  BoxController* queue = GameManager::instance->parts().boxController.get();
  ASSERT_TRUE(g.StepUntil([&] { return g.runner->GateOpen() && queue->moving == 0; }, 5));
  for (int i = 0; i < 30; ++i) g.runner->Step();
  const Tag tag = FindTag();
  ASSERT_NE(tag.node, nullptr);
  ASSERT_NE(tag.plate, nullptr);
  ASSERT_NE(tag.word, nullptr);

  // `kind` is the tower kind the tagged crate carries (-1: any).
  auto expectBeside = [&](int kind) {
    TowerBox* next = queue->NextBox();
    ASSERT_NE(next, nullptr);
    if (kind >= 0) {
      EXPECT_EQ(queue->KindOf(next->GetPrefab()), kind);
    }
    ASSERT_TRUE(tag.node->activeInHierarchy());
    // Hung from the crate's foot, hiding little of its label, clear of the tower waiting at the gate.
    const Vec3 crate = next->node()->position(), gate = GameManager::instance->towerButton->node()->position();
    const Rect ribbon = tag.plate->WorldRect();
    EXPECT_NEAR(ribbon.x + ribbon.w / 2, crate.x, 0.01f);
    EXPECT_GT(ribbon.y + ribbon.h, crate.y - 0.35f) << "on its crate";
    EXPECT_LT(ribbon.y + ribbon.h, crate.y) << "leaving the crate's label mostly seen";
    EXPECT_GE(ribbon.y, crate.y - 0.46f) << "clear of the gate's tower";
    EXPECT_GT(ribbon.y, gate.y + 0.5f);
  };
  expectBeside(-1);  // the side tower comes next

  const Camera* cam = g.world.mainCamera();
  const float viewRight = cam->node()->position().x + cam->orthographicSize * cam->aspect();
  for (float scale : {1.0f, 1.5f}) {
    g.world.textScale = scale;
    for (int id = 0; id < LM::kLanguageCount; ++id) {
      const std::string language = LM::NameOf(LM::LANGUAGE_IDS[static_cast<size_t>(id)]);
      SCOPED_TRACE(language + " at " + std::to_string(scale));
      GameManager::instance->menus().ClickLanguage(id);
      g.runner->Step();
      g.runner->Step();
      // The word follows the language picked while it shows, in a font that has its glyphs.
      EXPECT_EQ(tag.word->text(), LM::GetTranslated(NoticeTexts::NEXT_TOWER()));
      EXPECT_EQ(tag.word->rightToLeft, language == "Arabic");
      EXPECT_TRUE(fonts.text.ProvidesAllGlyphs(tag.word->text())) << tag.word->text();
      // Drawn whole on its ribbon, which stays within the belt's width and the view.
      const Vec2 drawn = fonts.DrawnSize(*tag.word) * scale;
      const Rect plate = tag.plate->WorldRect();
      EXPECT_LE(drawn.x, plate.w) << tag.word->text() << " wider than its ribbon";
      EXPECT_LE(plate.w, drawn.x + 0.25f * scale) << tag.word->text() << " lost on a long ribbon";
      EXPECT_LE(drawn.y * 0.8f, plate.h) << tag.word->text();
      EXPECT_LE(plate.w, 1.1f) << tag.word->text();
      EXPECT_LE(plate.x + plate.w, viewRight);
      expectBeside(-1);
      if (id == 0 || id == 8) {
        std::string error;
        const std::string file = "next-" + language + "-" + std::to_string(static_cast<int>(scale * 100)) + ".png";
        EXPECT_TRUE(g.SavePng(shots / file, &error)) << error;
      }
    }
  }
  g.world.textScale = 1;
  GameManager::instance->menus().ClickLanguage(0);

  // The arc on the energy: the side tower comes out of the gate, the up tower's crate slides down and is tagged.
  g.Do("4,0");
  ASSERT_TRUE(g.StepUntil([&] { return g.runner->GateOpen() && queue->moving == 0; }, 5));
  g.runner->Step();
  expectBeside(1);
  // The side tower: the last tower waits at the gate and nothing comes after it.
  g.Do("4,2");
  ASSERT_TRUE(g.StepUntil([&] { return g.runner->GateOpen() && queue->moving == 0; }, 5));
  g.runner->Step();
  EXPECT_EQ(queue->NextBox(), nullptr);
  EXPECT_FALSE(tag.node->activeSelf());
  // Undo brings the crate back up the belt beside the gate, and its tag with it.
  g.Do("undo");
  ASSERT_TRUE(g.StepUntil([&] { return g.runner->GateOpen() && queue->moving == 0; }, 5));
  g.runner->Step();
  expectBeside(1);
}

}  // namespace
}  // namespace sf::test
