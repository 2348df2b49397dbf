// The menus as the player sees them: the level select and the options opened through the pointer over level 7,
// written as PNG at a desktop and a phone-like size and in a few languages, every control drawn at the art's own size
// and none of them beyond the view, every text inside its box.
//
// The PNGs stay in the temporary folder's sparkfield_menus/ to be looked at; SF_SCREENSHOT_DIR=docs also writes the
// README's screenshots there (level-select.png and level-select-russian.png, 1280 x 720).
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/camera.h"
#include "presentation/language_manager.h"
#include "presentation/touch_pad.h"
#include "scenarios/look_game.h"
#include "store/save_control.h"

namespace sf::test {
namespace {

// Levels 0 to 6 won, level 3's strawberry found; level 7 is being played.
void SomeProgress() {
  SaveControl* store = SaveControl::instance.get();
  ASSERT_NE(store, nullptr);
  for (int level = 0; level < 7; ++level) store->UpdateSaveStatus(level, level == 3 ? 1 : 0, 0, 0, 0, true);
  store->Save();
  GameManager::instance->menus().pushGoodLevel(GameManager::instance->currentLvl);
}

struct Shot {
  int width, height;
  PlatformKind platform;
  int language = -1;  // an id of the options, or the device's (English)
};

TEST(MenusLook, TheLevelSelectAndTheOptionsWritePngsWithEveryControlInView) {
  const char* docs = std::getenv("SF_SCREENSHOT_DIR");
  const auto shots = std::filesystem::path(::testing::TempDir()) / "sparkfield_menus";
  std::filesystem::create_directories(shots);
  Fonts fonts;
  for (Shot shot : {Shot{1280, 720, PlatformKind::Desktop}, Shot{1300, 600, PlatformKind::Android},
                    Shot{1280, 720, PlatformKind::Desktop, 7}, Shot{1280, 720, PlatformKind::Desktop, 8}}) {
    const std::string language =
        shot.language < 0 ? "" : LanguageManager::NameOf(LanguageManager::LANGUAGE_IDS[size_t(shot.language)]);
    const std::string size =
        std::to_string(shot.width) + "x" + std::to_string(shot.height) + (language.empty() ? "" : "-" + language);
    for (const char* window : {"LevelsButton", "OptionsButton"}) {
      SCOPED_TRACE(size + " " + window);
      LookGame g(shot.width, shot.height, shot.platform);
      ASSERT_TRUE(g.Open("LVL7"));
      SomeProgress();
      if (shot.language >= 0) GameManager::instance->menus().ClickLanguage(shot.language);
      g.Do(std::string("ui:MenuTab;ui:") + window);
      const bool levels = std::string(window) == "LevelsButton";
      EXPECT_EQ(GameManager::instance->menus().LevelsShown(), levels);
      EXPECT_EQ(GameManager::instance->menus().OptionsShown(), !levels);

      // Every control of the open window and of the menu bar lies fully inside the view, at the art's own size.
      const Camera* cam = g.world.mainCamera();
      const float halfH = cam->orthographicSize, halfW = halfH * cam->aspect();
      Node* open = levels ? GameManager::instance->menus().parts().levelSelect.get()
                          : GameManager::instance->menus().parts().optionsMenu.get();
      for (Node* n : {open, GameManager::instance->menus().parts().MenuBtnHolder.get()})
        for (Image* img : n->GetComponentsInChildren<Image>()) {
          if (img->GetComponent<TouchPad>()) continue;  // a finger's margin round a control, drawn clear
          const Rect r = img->WorldRect();
          EXPECT_GE(r.x, -halfW) << img->node()->name();
          EXPECT_LE(r.x + r.w, halfW) << img->node()->name();
          EXPECT_GE(r.y, -halfH) << img->node()->name();
          EXPECT_LE(r.y + r.h, halfH) << img->node()->name();
          const Picture* pic = g.art.sprites.FindPicture(img->sprite);
          ASSERT_NE(pic, nullptr) << img->sprite;
          EXPECT_NEAR(r.w, pic->width / 20.0f, 1e-3) << img->sprite;
          EXPECT_NEAR(r.h, pic->height / 20.0f, 1e-3) << img->sprite;
        }

      // Every text the window shows has its glyphs and stays inside its box, in the language's own fonts.
      for (Text* label : open->GetComponentsInChildren<Text>()) {
        SCOPED_TRACE(label->node()->parent()->name() + "/" + label->node()->name() + " " + label->text());
        EXPECT_TRUE(fonts.text.ProvidesAllGlyphs(label->text()));
        const Vec2 drawn = fonts.DrawnSize(*label);
        EXPECT_LE(drawn.x, label->WorldRect().w);
        EXPECT_LE(drawn.y, label->WorldRect().h);
      }

      const std::string name = levels ? "level-select" : "options";
      std::string error;
      ASSERT_TRUE(g.SavePng(shots / (name + "-" + size + ".png"), &error)) << error;
      if (docs && *docs && levels && shot.width == 1280 && (shot.language < 0 || language == "Russian")) {
        const std::string file = language.empty() ? "level-select.png" : "level-select-russian.png";
        ASSERT_TRUE(g.SavePng(std::filesystem::path(docs) / file, &error)) << error;
      }
      if (!levels) continue;
      // The last page, turned with the keyboard: the focus frame on the arrow, the final gates and the counts.
      g.Do("key:tab;key:right;key:right;key:enter;key:enter;key:enter;key:enter");
      EXPECT_EQ(GameManager::instance->menus().levelSelectPage(), 4);
      EXPECT_TRUE(GameManager::instance->menus().parts().padlockfinale->activeInHierarchy());
      ASSERT_TRUE(g.SavePng(shots / ("last-page-" + size + ".png"), &error)) << error;
    }
  }
}

}  // namespace
}  // namespace sf::test
