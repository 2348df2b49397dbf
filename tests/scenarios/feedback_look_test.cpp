// What answers a player who is stuck, as drawn: a lesson card over its level, the reason a locked slot gives, and the
// words beside the restart ring when no win is left; each text whole in the view and in a font that has its glyphs.
//
// The PNGs stay in the temporary folder's sparkfield_feedback/ to be looked at; SF_SCREENSHOT_DIR=docs also writes the
// README's screenshots there (lesson-card.png, locked-slot.png, no-win.png, 1280 x 720).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "board/bomb_preview.h"
#include "board/build_marker.h"
#include "board/house_script.h"
#include "board/shift_ghost.h"
#include "board/tile.h"
#include "board/tileset.h"
#include "flow/game_manager.h"
#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/node.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scenarios/look_game.h"

namespace sf::test {
namespace {

// The label of that name, shown, its drawn text inside the view.
void ExpectShownInView(LookGame& g, Fonts& fonts, const std::string& name) {
  Text* label = nullptr;
  for (Text* t : g.world.FindObjectsOfType<Text>())
    if (t->node()->name() == name && t->isActiveAndEnabled()) label = t;
  ASSERT_NE(label, nullptr) << name;
  ASSERT_FALSE(label->text().empty()) << name;
  EXPECT_TRUE(fonts.text.ProvidesAllGlyphs(label->text())) << label->text();
  const Camera* cam = g.world.mainCamera();
  const float halfH = cam->orthographicSize, halfW = halfH * cam->aspect();
  const Vec3 c = cam->node()->position();
  const Vec2 size = fonts.DrawnSize(*label);
  const Vec3 p = label->node()->position();
  // A right-aligned line ends at its box's right edge; a centred one is centred on it.
  const Rect box = label->WorldRect();
  const float right = label->align == TextAlign::Right ? box.x + box.w : p.x + size.x / 2;
  const float left = right - size.x;
  EXPECT_GE(left, c.x - halfW) << name;
  EXPECT_LE(right, c.x + halfW) << name;
  EXPECT_LE(std::fabs(p.y - c.y) + size.y / 2, halfH) << name;
}

TEST(FeedbackLook, ACardALockedSlotAndTheNoWinWordsWritePngsWithTheirTextsInView) {
  const char* docs = std::getenv("SF_SCREENSHOT_DIR");
  const auto shots = std::filesystem::path(::testing::TempDir()) / "sparkfield_feedback";
  std::filesystem::create_directories(shots);
  Fonts fonts;
  auto save = [&](LookGame& g, const std::string& file) {
    std::string error;
    EXPECT_TRUE(g.SavePng(shots / file, &error)) << error;
    if (docs) {
      EXPECT_TRUE(g.SavePng(std::filesystem::path(docs) / file, &error)) << error;
    }
  };
  {
    LookGame g(1280, 720);
    g.world.scenes().LoadScene("LVL5");
    g.runner->Step();
    std::string error;
    ASSERT_TRUE(g.runner->WaitForLevel(&error)) << error;
    // The slide's last picture: the row as it stands after the tower slid it.
    ASSERT_TRUE(g.StepUntil([&] { return !g.Title(); }, 6));
    ASSERT_TRUE(GameManager::instance->menus().LessonShown());
    ExpectShownInView(g, fonts, "LessonText");
    ExpectShownInView(g, fonts, "LessonHint");
    save(g, "lesson-card.png");
  }
  {
    LookGame g(1280, 720);
    ASSERT_TRUE(g.Open("LVL0"));
    g.Do("ui:MenuTab;ui:LevelsButton;ui:LevelSlot5");
    ExpectShownInView(g, fonts, "LockedNotice");
    save(g, "locked-slot.png");
  }
  {
    LookGame g(1280, 720);
    ASSERT_TRUE(g.Open("LVL2"));
    // Energy first washes away the puddle the house needs: no win is left, and the restart control's ring says so.
    g.Do("2,1");
    GameManager::instance->parts().restartFlareFx->SetActive(true);
    g.runner->Step();
    ExpectShownInView(g, fonts, "NoWinText");
    save(g, "no-win.png");
  }
}

// Level 5's sliding tower carried over (1,0): the row's copy stands one cell to the right, the tower's copy on (2,0),
// and the copies of the two tiles its power reaches glow; letting go (the slide starting) takes the copy away.
TEST(FeedbackLook, ASlidingTowersPreviewShowsTheRowAsItWillStandAndWritesAPng) {
  const char* docs = std::getenv("SF_SCREENSHOT_DIR");
  const auto shots = std::filesystem::path(::testing::TempDir()) / "sparkfield_feedback";
  std::filesystem::create_directories(shots);
  LookGame g(1280, 720);
  ASSERT_TRUE(g.Open("LVL5"));
  g.runner->DismissLesson();
  ASSERT_TRUE(g.StepUntil([&] { return g.runner->GateOpen(); }, 5));
  g.Carry(1, 0);
  for (int i = 0; i < 10; ++i) g.runner->Step();
  Node* ghost = ShiftGhost::Holder(g.world);
  ASSERT_NE(ghost, nullptr);
  bool towerOnNext = false;
  int tiles = 0;
  for (SpriteRenderer* r : ghost->GetComponentsInChildren<SpriteRenderer>()) {
    if (r->sprite.rfind("towerHorizontal", 0) == 0 &&
        Distance(r->node()->position().xy(), Tileset::CellCentre(2, 0).xy()) < 0.7f)
      towerOnNext = true;
    if (r->sprite.rfind("tile", 0) == 0) ++tiles;
    EXPECT_LT(r->color.a, 0.8f) << "a copy is seen through";
  }
  EXPECT_TRUE(towerOnNext) << "the tower's copy stands where its tile slides to";
  EXPECT_EQ(tiles, 5) << "the whole row";
  std::string error;
  EXPECT_TRUE(g.SavePng(shots / "slide-preview.png", &error)) << error;
  if (docs) {
    EXPECT_TRUE(g.SavePng(std::filesystem::path(docs) / "slide-preview.png", &error)) << error;
  }
  g.Release(1, 0);
  ASSERT_TRUE(g.StepUntil([&] { return ShiftGhost::Holder(g.world) == nullptr; }, 1));
}

// Level 8's arc carried over (2,1): its arch reaches the mine on (1,2), and the preview goes on along the chain of
// mines to the house at its far end; nothing lights where no power goes, and letting go puts it all out.
TEST(FeedbackLook, AMineChainLightsInThePreviewAsFarAsItRuns) {
  std::filesystem::create_directories(std::filesystem::path(::testing::TempDir()) / "sparkfield_feedback");
  LookGame g(1280, 720);
  ASSERT_TRUE(g.Open("LVL8"));
  g.runner->DismissLesson();
  ASSERT_TRUE(g.StepUntil([&] { return g.runner->GateOpen(); }, 5));
  auto shows = [&](int x, int y) {
    Tile* t = GameManager::instance->session().tileset()->GetTileAt(x, y, false);
    BuildMarker* m = t ? t->buildMarker.get() : nullptr;
    Node* w = m ? m->willPowerMarker.get() : nullptr;
    return w && w->activeSelf();
  };
  g.Carry(2, 1);
  for (int i = 0; i < 10; ++i) g.runner->Step();
  EXPECT_TRUE(shows(1, 2)) << "the arch reaches the first mine";
  EXPECT_TRUE(shows(2, 2)) << "which passes it to the next mine";
  EXPECT_TRUE(shows(0, 3)) << "and on to the house at the chain's end";
  EXPECT_FALSE(shows(4, 0)) << "nothing reaches here";
  std::string error;
  EXPECT_TRUE(g.SavePng(std::filesystem::path(::testing::TempDir()) / "sparkfield_feedback" / "mine-chain.png", &error))
      << error;
  g.Release(2, 1);
  ASSERT_TRUE(g.StepUntil([&] { return !shows(0, 3); }, 2));
}

// Level 9's bomb carried over (0,3): the rocks on (0,2), in its blast, fade in and out, and nothing else does (the
// house beside it stays whole); with reduced motion they hold still, half seen. Carried on to where the blast meets
// no rock, or let go, every picture is whole again; the rocks go when the bomb goes off.
TEST(FeedbackLook, ABombsPreviewShowsWhatItsBlastClears) {
  const auto shots = std::filesystem::path(::testing::TempDir()) / "sparkfield_feedback";
  std::filesystem::create_directories(shots);
  LookGame g(1280, 720);
  ASSERT_TRUE(g.Open("LVL9"));
  g.runner->DismissLesson();
  ASSERT_TRUE(g.StepUntil([&] { return g.runner->GateOpen(); }, 5));
  Tileset* board = GameManager::instance->session().tileset().get();
  std::vector<Node*> rocks = BombPreview::ClearedOn(*board->GetTileAt(0, 2, false));
  ASSERT_EQ(rocks.size(), 1u);
  SpriteRenderer* rock = rocks[0]->GetComponentInChildren<SpriteRenderer>();
  ASSERT_NE(rock, nullptr);
  const float whole = rock->color.a;

  g.Carry(0, 3);
  for (int i = 0; i < 10; ++i) g.runner->Step();
  Node* holder = BombPreview::Holder(g.world);
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->GetComponent<BombPreview>()->Marked(), rocks) << "the rocks, and only they";
  // Their target is the bright one; where the blast meets nothing to clear it shows greyed.
  auto clears = [&](int x, int y) {
    BuildMarker* m = board->GetTileAt(x, y, false)->buildMarker.get();
    Animator* a = m ? m->willPowerAnimator.get() : nullptr;
    return a && a->GetBool("bombed") && a->GetBool("clears");
  };
  EXPECT_TRUE(clears(0, 2));
  EXPECT_FALSE(clears(1, 2));
  EXPECT_FALSE(clears(1, 3));
  float low = 1, high = 0;
  for (int i = 0; i < 90; ++i) {
    g.runner->Step();
    low = std::min(low, rock->color.a);
    high = std::max(high, rock->color.a);
  }
  EXPECT_LT(low, whole * 0.35f) << "nearly gone at times";
  EXPECT_GT(high - low, 0.3f) << "and back again";
  for (HouseScript* h : g.world.FindObjectsOfType<HouseScript>())
    if (SpriteRenderer* body = h->sprite.get()) {
      EXPECT_FLOAT_EQ(body->color.a, 1);
    }
  std::string error;
  EXPECT_TRUE(g.SavePng(shots / "bomb-preview.png", &error)) << error;

  g.world.reducedMotion = true;
  g.runner->Step();
  const float still = rock->color.a;
  for (int i = 0; i < 30; ++i) g.runner->Step();
  EXPECT_FLOAT_EQ(rock->color.a, still) << "still with reduced motion";
  EXPECT_LT(still, whole * 0.6f);
  g.world.reducedMotion = false;

  // On (4,0) the blast meets no rock: nothing is marked and the rocks are whole again.
  const Vec2 from = g.runner->ScreenOf(Tileset::CellCentre(0, 3)), to = g.runner->ScreenOf(Tileset::CellCentre(4, 0));
  for (int i = 1; i <= 12; ++i) {
    g.runner->PointerMove(from + (to - from) * (static_cast<float>(i) / 12));
    g.runner->Step();
  }
  EXPECT_EQ(BombPreview::Holder(g.world), nullptr);
  EXPECT_FLOAT_EQ(rock->color.a, whole);

  // Back over (0,3) and let go: the preview goes, the rocks show whole until the blast takes them.
  for (int i = 1; i <= 12; ++i) {
    g.runner->PointerMove(to + (from - to) * (static_cast<float>(i) / 12));
    g.runner->Step();
  }
  ASSERT_NE(BombPreview::Holder(g.world), nullptr);
  g.Release(0, 3);
  EXPECT_EQ(BombPreview::Holder(g.world), nullptr);
  EXPECT_FLOAT_EQ(rock->color.a, whole);
  ASSERT_TRUE(g.StepUntil([&] { return !rocks[0]->activeSelf(); }, 2)) << "the blast clears them";
}

}  // namespace
}  // namespace sf::test
