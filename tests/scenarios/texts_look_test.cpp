// The game's texts as the player sees them: every text of every language drawn with fonts that have its glyphs, and
// frames of the title in Arabic, a level title in Hindi and the ending in Japanese, each showing its lines.
//
// The PNGs stay in the temporary folder's sparkfield_texts/; SF_SCREENSHOT_DIR=docs also writes the README's
// screenshots there (title-arabic.png, splash-hindi.png, ending-japanese.png, 1280 x 720).
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/text_shaping.h"
#include "presentation/language_manager.h"
#include "presentation/quit_dialog.h"
#include "scenarios/look_game.h"
#include "store/save_control.h"

namespace sf::test {
namespace {

using LM = LanguageManager;

TEST(TextsLook, EveryTextOfEveryLanguageHasItsGlyphs) {
  World world;
  const auto dir = std::filesystem::path(::testing::TempDir()) / "sparkfield_texts_glyphs";
  std::filesystem::create_directories(dir);
  world.storage() = Storage(dir, dir);
  ProgressSettings settings;
  settings.saveVersion = "test";
  SaveControl* store = world.CreateNode("SaveControl")->AddComponent<SaveControl>(settings);
  store->Load();
  Fonts fonts;
  for (int id = 0; id < LM::kLanguageCount; ++id) {
    store->languageChosen = id;
    SCOPED_TRACE(LM::NameOf(LM::getUserLanguage()));
    for (const auto* table : {&LM::endingEnd(), &LM::RESET_PROGRESS(), &LM::VEXAwork(), &LM::TOLIMwork(),
                              &LM::DRAVIKwork(), &LM::OSRUwork(), &LM::END_SCREEN_1ST_LINE(),
                              &LM::END_SCREEN_2ND_LINE(), &LM::END_SCREEN_THANKS(), &LM::QUIT_QUESTION(), &LM::QUIT_YES(), &LM::QUIT_NO(),
                            &LM::SAVE_FAILED()}) {
      const std::string& text = LM::GetTranslated(*table);
      EXPECT_TRUE(fonts.text.ProvidesAllGlyphs(text)) << text;
    }
    EXPECT_TRUE(fonts.text.ProvidesAllGlyphs(LM::YearLine("78"))) << LM::YearLine("78");
  }
  std::filesystem::remove_all(dir);
}

struct Shot {
  const char* file;
  const char* language;
  SystemLanguage device;
  const char* locale;
  Script script;             // what its lines are written in
  const char* scene;
  float at;                  // seconds after the scene opened
  std::vector<std::string> names;  // the texts that must show, by node
};

TEST(TextsLook, TheTitleInArabicALevelTitleInHindiAndTheEndingInJapaneseShowTheirLines) {
  const char* docs = std::getenv("SF_SCREENSHOT_DIR");
  const Shot shots[] = {
      {"title-arabic.png", "Arabic", SystemLanguage::Arabic, "ar", Script::Arabic, "TITLE", 0.05f,
       {"Year", "LoadPercent"}},
      {"splash-hindi.png", "Hindi", SystemLanguage::Unknown, "hi", Script::Devanagari, "LVL0", 0.6f, {"Year"}},
      {"ending-japanese.png", "Japanese", SystemLanguage::Japanese, "ja", Script::Cjk, "END", 0.5f,
       {"EndLine", "Thank", "Review"}},
  };
  Fonts fonts;
  for (const Shot& s : shots) {
    SCOPED_TRACE(s.file);
    LookGame g(1280, 720);
    g.world.device().language = s.device;
    g.world.device().localeCode = s.locale;
    g.world.scenes().LoadScene(s.scene);
    std::string error;
    // The title hands over to the level within frames; it is looked at before it does.
    if (std::string(s.scene) != "TITLE") {
      ASSERT_TRUE(g.runner->WaitForScene(s.scene, &error)) << error;
    }
    g.runner->StepSeconds(s.at);
    EXPECT_EQ(LM::NameOf(LM::getUserLanguage()), s.language);
    const auto json = g.runner->Snapshot()["texts"];
    for (const std::string& name : s.names) {
      SCOPED_TRACE(name);
      bool shown = false;
      for (const auto& t : json) {
        if (t["name"] != name) continue;
        shown = true;
        const std::string text = t["text"];
        EXPECT_TRUE(fonts.text.ProvidesAllGlyphs(text)) << text;
        if (name != "LoadPercent") {
          EXPECT_EQ(ScriptOfText(text), s.script) << text;
        }
      }
      EXPECT_TRUE(shown) << "no text '" << name << "' is visible";
    }
    const auto dir = std::filesystem::path(::testing::TempDir()) / "sparkfield_texts";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(g.SavePng(dir / s.file, &error)) << error;
    if (docs && *docs) {
      ASSERT_TRUE(g.SavePng(std::filesystem::path(docs) / s.file, &error)) << error;
    }
  }
}

// The quit question as a player of each language meets it, leaving level 1 with a tower placed: the question and its
// answers in the language's script (Arabic shaped and right to left, its answers in that order), every glyph in a font
// that has it, and every line inside its label's box. The PNGs stay in the temporary folder's sparkfield_texts/
// (quit-<language>.png).
TEST(TextsLook, TheQuitQuestionSpeaksEveryLanguageInItsScriptAndFitsItsWindow) {
  const Script scripts[] = {Script::Latin, Script::Latin,  Script::Latin,      Script::Latin, Script::Latin,
                            Script::Latin, Script::Latin,  Script::Latin,      Script::Arabic, Script::Devanagari,
                            Script::Cjk,   Script::Cjk,    Script::Cjk};
  const auto dir = std::filesystem::path(::testing::TempDir()) / "sparkfield_texts";
  std::filesystem::create_directories(dir);
  Fonts fonts;
  for (int id = 0; id < LM::kLanguageCount; ++id) {
    const std::string language = LM::NameOf(LM::LANGUAGE_IDS[static_cast<size_t>(id)]);
    SCOPED_TRACE(language);
    LookGame g(1280, 720);
    ASSERT_TRUE(g.Open("LVL1"));
    GameManager::instance->menus().ClickLanguage(id);
    g.Do("2,1;ui:MenuTab;ui:QuitButton");
    GameManager* gm = GameManager::instance.get();
    ASSERT_TRUE(gm->menus().QuitDialogShown());
    EXPECT_FALSE(g.world.device().quitRequested);

    int shown = 0;
    const auto texts = g.runner->Snapshot()["texts"];
    for (const auto& t : texts) {
      const std::string name = t["name"], text = t["text"];
      if (name != "QuitQuestion" && name != "Label") continue;
      SCOPED_TRACE(name + " " + text);
      ++shown;
      EXPECT_EQ(ScriptOfText(text), scripts[id]);
      EXPECT_TRUE(fonts.text.ProvidesAllGlyphs(text));
      EXPECT_EQ(t["rightToLeft"], id == 8);
      EXPECT_FALSE(NeedsArabicShaping(text));
    }
    EXPECT_EQ(shown, 3) << "the question and its two answers";
    const QuitDialog* answers = gm->menus().parts().quitDialog->GetComponent<QuitDialog>();
    ASSERT_NE(answers, nullptr);
    EXPECT_EQ(answers->YesButton->localPosition().x > answers->NoButton->localPosition().x, id == 8)
        << "yes comes first in the reading order";
    for (Text* label : gm->menus().parts().quitDialog->GetComponentsInChildren<Text>()) {
      SCOPED_TRACE(label->node()->name() + " " + label->text());
      const Vec2 drawn = fonts.DrawnSize(*label);
      const Rect box = label->WorldRect();
      EXPECT_GT(drawn.x, 0);
      EXPECT_LE(drawn.x, box.w) << "wider than its box";
      EXPECT_LE(drawn.y, box.h) << "taller than its box";
    }
    std::string error;
    ASSERT_TRUE(g.SavePng(dir / ("quit-" + language + ".png"), &error)) << error;
    g.Do("ui:QuitYes");
    EXPECT_TRUE(g.world.device().quitRequested);
  }
}

}  // namespace
}  // namespace sf::test
