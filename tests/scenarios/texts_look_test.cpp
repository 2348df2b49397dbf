// The game's texts as the player sees them: every text of every language drawn with fonts that have its glyphs, and
// frames of the title in Arabic, a level title in Hindi and the ending in Japanese, each showing its lines.
//
// The PNGs stay in the temporary folder's sparkfield_texts/; SF_SCREENSHOT_DIR=docs also writes the README's
// screenshots there (title-arabic.png, splash-hindi.png, ending-japanese.png, 1280 x 720).
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sdl/text_renderer.h"
#include "platform/text_shaping.h"
#include "presentation/language_manager.h"
#include "scenarios/look_game.h"
#include "store/save_control.h"

namespace sf::test {
namespace {

using LM = LanguageManager;

// A text renderer over a small software target, to ask the fonts about glyphs.
struct Fonts {
  SurfacePtr target{SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32)};
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target.get());
  TextRenderer text{renderer};
  ~Fonts() { SDL_DestroyRenderer(renderer); }
};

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
                              &LM::END_SCREEN_2ND_LINE()}) {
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

}  // namespace
}  // namespace sf::test
