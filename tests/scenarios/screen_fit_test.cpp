// Every control and every picture of the interface stays inside the screen, clear of a notch, and usable at every
// screen shape the game meets: 4:3, 16:10, 16:9, 19.5:9 and 21:9 across, and a phone held upright; the keyboard's
// cursor stays in view on every cell and on the gate; level 0 is won through the pointer at each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "flow/game_manager.h"
#include "flow/keyboard_play.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/draw_geometry.h"
#include "platform/event_system.h"
#include "platform/ui.h"
#include "presentation/camera_resize.h"
#include "presentation/language_manager.h"
#include "presentation/tags.h"
#include "scenarios/look_game.h"
#include "solver/hint_service.h"

namespace sf::test {
namespace {

struct Screen {
  const char* name;
  int w, h;
  PlatformKind platform = PlatformKind::Desktop;
  Rect safe{};  // pixels, bottom-left origin; empty: the whole screen
};

const Screen kScreens[] = {
    {"4:3", 1024, 768},
    {"16:10", 1280, 800},
    {"16:9", 1280, 720},
    {"19.5:9 notch left", 2340, 1080, PlatformKind::IOS, {132, 0, 2340 - 132, 1080}},
    {"19.5:9 notch right", 2340, 1080, PlatformKind::IOS, {0, 63, 2340 - 132, 1080 - 63}},
    {"21:9", 2560, 1080},
    {"phone upright", 1080, 2340, PlatformKind::Android, {0, 0, 1080, 2340 - 100}},
    // Phones and tablets across, where the hint control joins the menu tab on the left.
    {"4:3 tablet", 2048, 1536, PlatformKind::IOS},
    {"16:10 tablet", 2560, 1600, PlatformKind::Android},
    {"16:9 phone", 1920, 1080, PlatformKind::Android},
};

// The game on a screen, with its notch; phones get the hint, whose control shows there.
std::unique_ptr<LookGame> Game(const Screen& s) {
  std::shared_ptr<HintSource> hints;
  if (s.platform != PlatformKind::Desktop) {
    std::vector<ContentError> errors;
    const auto levels = std::filesystem::path(SF_SOURCE_DIR) / "levels";
    const auto content = LoadPlayContent(levels, &errors);
    if (content)
      hints = std::make_shared<solver::HintService>(content->kinds, levels, content->game);
  }
  auto g = std::make_unique<LookGame>(s.w, s.h, s.platform, hints);
  if (s.safe.w > 0) g->world.device().safeArea = s.safe;
  return g;
}

// The world rectangle a draw item covers (a sprite by its picture, an element by its size), ignoring rotation.
Rect Bounds(const DrawItem& item) {
  Vec2 size = item.size, pivot = item.pivot;
  if (item.kind == DrawKind::Sprite) {
    const Picture* pic = ShippedArt::Get().sprites.FindPicture(item.picture);
    if (!pic) return {item.position.x, item.position.y, 0, 0};
    size = pic->worldSize();
    pivot = pic->pivot;
  }
  const float w = size.x * std::fabs(item.scale.x), h = size.y * std::fabs(item.scale.y);
  return {item.position.x - pivot.x * w, item.position.y - pivot.y * h, w, h};
}

bool Inside(const Rect& inner, const Rect& outer, float slack = 1e-3f) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.x + inner.w <= outer.x + outer.w + slack &&
         inner.y + inner.h <= outer.y + outer.h + slack;
}

std::string Show(const Rect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") to (" + std::to_string(r.x + r.w) + ", " +
         std::to_string(r.y + r.h) + ")";
}

const Rect kBoard{-2.9f, -2.5f, 6.0f, 4.8f};

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// What the player may have open over a level: nothing, the menu bar, the level select, the options, the quit question.
enum class Window { None, MenuBar, Levels, Options, Quit };
const char* Name(Window w) {
  switch (w) {
    case Window::None: return "playing";
    case Window::MenuBar: return "menu bar";
    case Window::Levels: return "level select";
    case Window::Options: return "options";
    case Window::Quit: return "quit question";
  }
  return "";
}

// Opens a window and lets its slide finish; returns its node (none while playing).
Node* OpenWindow(LookGame& g, Window w) {
  GameManager* gm = GameManager::instance.get();
  Node* window = nullptr;
  switch (w) {
    case Window::None: break;
    case Window::MenuBar: gm->menus().ShowMenu(); window = gm->menus().parts().MenuBtnHolder.get(); break;
    case Window::Levels: gm->menus().ShowLevels(); window = gm->menus().parts().levelSelect.get(); break;
    case Window::Options: gm->menus().ShowOptions(); window = gm->menus().parts().optionsMenu.get(); break;
    case Window::Quit:
      window = gm->menus().parts().quitDialog.get();
      if (window) window->SetActive(true);  // as when a level in progress is left
      break;
  }
  g.runner->StepSeconds(1);
  return window;
}

// Every picture of the interface (the GUI layer) is either seen whole or put away wholly outside the view (a menu
// slid off the edge), and so is every control that takes presses, clear of a notch and of the home indicator too; a
// shown control is off the board (a drop on a tile never lands on a control) and is the first thing a press on its
// middle reaches. Each window is looked at
// open, over the level.
TEST(ScreenFit, EveryControlAndInterfacePictureIsInsideTheSafeAreaAndTakesItsPresses) {
  for (const Screen& s : kScreens)
    for (Window w : {Window::None, Window::MenuBar, Window::Levels, Window::Options, Window::Quit}) {
      SCOPED_TRACE(std::string(s.name) + ", " + Name(w));
      auto game = Game(s);
      LookGame& g = *game;
      ASSERT_TRUE(g.Open("LVL0"));
      g.runner->StepSeconds(1.5f);  // the lid has flown off the open gate
      const Node* window = OpenWindow(g, w);
      if (w != Window::None) {
        ASSERT_TRUE(window && window->activeInHierarchy());
      }
      const CameraResize* fit = g.world.mainCamera()->GetComponent<CameraResize>();
      ASSERT_NE(fit, nullptr);
      const Rect view = fit->VisibleRect();
      Rect safe = fit->SafeRect();
      // A notch on the left moves the left panel in by the width of 55 screen pixels, whatever the inset: that much
      // clears the notch's housing, which sits in the middle of the edge, not in its corners.
      if (s.safe.x > 0) {
        const float fiftyFive = 55 * view.h / s.h;
        safe.w += safe.x - (view.x + fiftyFive);
        safe.x = view.x + fiftyFive;
      }
      EXPECT_TRUE(Inside(kBoard, view)) << "the board " << Show(view);
      auto placed = [&](const Rect& r, const Rect& within) { return Inside(r, within) || !Overlap(r, view); };

      int shownPictures = 0;
      for (const DrawItem& item : g.Drawn()) {
        if (item.layer != DrawLayer::GUI || item.color.a <= 0) continue;
        const Rect r = Bounds(item);
        shownPictures += Overlap(r, view);
        EXPECT_TRUE(placed(r, view)) << item.picture << " " << Show(r) << " not inside " << Show(view);
      }
      EXPECT_GE(shownPictures, 5);

      int shownControls = 0, windowControls = 0;
      for (Button* b : g.world.FindObjectsOfType<Button>()) {
        if (!b->isActiveAndEnabled() || !b->raycastTarget) continue;
        const Rect r = b->WorldRect();
        SCOPED_TRACE(b->node()->name());
        EXPECT_TRUE(placed(r, safe)) << Show(r) << " not inside " << Show(safe);
        if (!Overlap(r, view)) continue;
        ++shownControls;
        const bool inWindow = window && b->node()->IsChildOf(window);
        windowControls += inWindow;
        // Under an open window only the window's own controls take presses.
        if (w != Window::None && !inWindow) continue;
        if (w == Window::None) {
          EXPECT_FALSE(Overlap(r, kBoard)) << Show(r);
        }
        const Vec2 middle{r.x + r.w / 2, r.y + r.h / 2};
        const auto hits = g.world.events().RaycastAll(g.runner->ScreenOf(middle));
        ASSERT_FALSE(hits.empty());
        EXPECT_TRUE(hits.front() == b || hits.front()->node()->IsChildOf(b->node()))
            << hits.front()->node()->name() << " is over it";
      }
      EXPECT_GE(shownControls, s.platform == PlatformKind::Desktop ? 3 : 4)
          << "the gate, the restart control, the menu tab and on phones the hint control at least";
      if (w != Window::None) {
        EXPECT_GE(windowControls, 1);
      }
    }
}

TEST(ScreenFit, TheKeyboardCursorIsSeenWholeOnEveryCellAndOnTheGate) {
  const Picture* cursorArt = ShippedArt::Get().sprites.FindPicture("boardCursor");
  ASSERT_NE(cursorArt, nullptr);
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    auto game = Game(s);
    LookGame& g = *game;
    ASSERT_TRUE(g.Open("LVL0"));
    KeyboardPlay* keys = g.world.FindObjectOfType<KeyboardPlay>();
    ASSERT_NE(keys, nullptr);
    const Rect view = g.world.mainCamera()->GetComponent<CameraResize>()->VisibleRect();
    auto check = [&](const std::string& where) {
      keys->shown = true;
      g.runner->Step();
      const Node* cursor = keys->cursor.get();
      ASSERT_TRUE(cursor && cursor->activeInHierarchy()) << where;
      const Vec2 size = cursorArt->worldSize();
      const Vec3 p = cursor->position();
      const Rect r{p.x - cursorArt->pivot.x * size.x, p.y - cursorArt->pivot.y * size.y, size.x, size.y};
      EXPECT_TRUE(Inside(r, view)) << where << " " << Show(r) << " outside " << Show(view);
    };
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) {
        keys->onGate = false;
        keys->cursorX = x;
        keys->cursorY = y;
        check("cell " + std::to_string(x) + "," + std::to_string(y));
      }
    keys->onGate = true;
    check("the gate");
  }
}

TEST(ScreenFit, Level0IsWonThroughThePointerOnEveryScreen) {
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    auto game = Game(s);
    LookGame& g = *game;
    ASSERT_TRUE(g.Open("LVL0"));
    std::string why;
    const auto actions = ParseRunActions("back;2,1", &why);
    ASSERT_TRUE(actions) << why;
    for (const RunAction& a : *actions) ASSERT_TRUE(g.runner->Perform(a, &why)) << a.text << ": " << why;
    EXPECT_TRUE(g.StepUntil([&] { return g.runner->won(); }, 3));
  }
}

// Where a label's text is drawn: its measured size placed in its box as its alignment puts it.
Rect DrawnRect(Fonts& fonts, const Text& label) {
  const Rect box = label.WorldRect();
  const Vec2 size = fonts.DrawnSize(label);
  float x = box.x + (box.w - size.x) / 2;
  const TextAlign align = LineAlign(label.align, label.rightToLeft);
  if (align == TextAlign::Left) x = box.x;
  if (align == TextAlign::Right) x = box.x + box.w - size.x;
  return {x, box.y + (box.h - size.y) / 2, size.x, size.y};
}

// The title and the three endings on every screen, their texts in every language: each line is seen whole inside the
// safe area, and each control (the review scene's, the fake ending's tower) too, or it covers the whole view (the end
// screen's tap anywhere).
TEST(ScreenFit, TheTitleAndTheEndingsKeepEveryTextAndControlInView) {
  Fonts fonts;
  for (const Screen& s : kScreens)
    for (const char* scene : {"TITLE", "FAKEEND", "RATEME", "END"}) {
      // The title hands over to the level soon after it opens: a fresh game for each of its looks (its year line is
      // short in every language; Arabic is the one drawn the other way).
      const bool title = std::string(scene) == "TITLE";
      std::unique_ptr<LookGame> game;
      for (int id = 0; id < LanguageManager::kLanguageCount; id += title ? 8 : 1) {
        SCOPED_TRACE(std::string(s.name) + ", " + scene + ", language " + std::to_string(id));
        if (!game || title) game = Game(s);
        LookGame& g = *game;
        LanguageManager::FixLanguage(g.world.device(), id);  // as `run --language` plays
        g.world.scenes().LoadScene(scene);
        g.runner->StepSeconds(0.05f);  // the title hands over to the level soon after
        ASSERT_EQ(g.world.scenes().activeSceneName(), scene);
        const CameraResize* fit = g.world.mainCamera()->GetComponent<CameraResize>();
        const Camera* cam = g.world.mainCamera();
        const Rect view = fit ? fit->VisibleRect()
                              : Rect{-cam->orthographicSize * cam->aspect(), -cam->orthographicSize,
                                     2 * cam->orthographicSize * cam->aspect(), 2 * cam->orthographicSize};
        const Rect safe = fit ? fit->SafeRect() : view;
        int texts = 0;
        for (Text* label : g.world.FindObjectsOfType<Text>()) {
          if (!label->isActiveAndEnabled() || label->text().empty() || label->color.a <= 0) continue;
          SCOPED_TRACE(label->node()->name() + " " + label->text());
          ++texts;
          const Rect r = DrawnRect(fonts, *label);
          EXPECT_TRUE(Inside(r, safe)) << Show(r) << " not inside " << Show(safe);
        }
        EXPECT_GE(texts, title ? 2 : std::string(scene) == "END" ? 3 : 0);
        // Seen whole, covering the view, or put away wholly outside it (the level's menu bar, slid off the edge).
        auto placed = [&](const Rect& r) { return Inside(r, safe) || Inside(view, r) || !Overlap(r, view); };
        int controls = 0;
        for (Button* b : g.world.FindObjectsOfType<Button>()) {
          if (!b->isActiveAndEnabled() || !b->raycastTarget) continue;
          const Rect r = b->WorldRect();
          controls += Overlap(r, view);
          EXPECT_TRUE(placed(r)) << b->node()->name() << " " << Show(r);
        }
        for (BoxCollider2D* box : g.world.FindObjectsOfType<BoxCollider2D>()) {
          if (!box->isActiveAndEnabled() || box->node()->tag() != tag::kTapTower) continue;
          const Vec3 p = box->node()->position(), k = box->node()->lossyScale();
          const Vec2 size{box->size.x * std::fabs(k.x), box->size.y * std::fabs(k.y)};
          const Rect r{p.x + box->offset.x * k.x - size.x / 2, p.y + box->offset.y * k.y - size.y / 2, size.x, size.y};
          ++controls;
          EXPECT_TRUE(Inside(r, safe)) << box->node()->name() << " " << Show(r);
        }
        EXPECT_GE(controls, title ? 0 : 1) << "the way on";
      }
    }
}

// Level 0 at the narrowest and the widest screens across, with the keyboard's cursor on the arc's tile and the tower
// taken there, its preview showing: written as PNGs (and to $SF_SCREENSHOT_DIR as level0-4x3.png, level0-21x9.png).
TEST(ScreenFit, Level0At4By3And21By9WritesItsPictures) {
  const struct {
    const char* file;
    int w, h;
  } shots[] = {{"level0-4x3.png", 1024, 768}, {"level0-21x9.png", 2560, 1080}};
  const auto dir = std::filesystem::path(::testing::TempDir()) / "sparkfield_screens";
  std::filesystem::create_directories(dir);
  const char* docs = std::getenv("SF_SCREENSHOT_DIR");
  for (const auto& shot : shots) {
    SCOPED_TRACE(shot.file);
    LookGame g(shot.w, shot.h);
    ASSERT_TRUE(g.Open("LVL0"));
    g.runner->StepSeconds(1.5f);
    KeyboardPlay* keys = g.world.FindObjectOfType<KeyboardPlay>();
    ASSERT_NE(keys, nullptr);
    keys->cursorX = 2;
    keys->cursorY = 1;
    keys->Press();
    g.runner->StepSeconds(0.6f);
    ASSERT_TRUE(keys->carrying);
    std::string error;
    ASSERT_TRUE(g.SavePng(dir / shot.file, &error)) << error;
    if (docs && *docs) {
      ASSERT_TRUE(g.SavePng(std::filesystem::path(docs) / shot.file, &error)) << error;
    }
  }
}

}  // namespace
}  // namespace sf::test
