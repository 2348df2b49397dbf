// The lesson cards through `sparkfield run` with the shipped levels: each card shows on the first level that names
// it, in the player's language, and its words have their glyphs and fit the card in all 13; a press, Enter, Space,
// Escape and a phone's back key close it and a later visit shows none; the options' How to play shows every card.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "content/level_parser.h"
#include "flow/lesson_card.h"
#include "platform/text_shaping.h"
#include "presentation/language_manager.h"
#include "presentation/lesson_book.h"
#include "scenarios/look_game.h"
#include "scenarios/run_in_process.h"
#include "store/save_control.h"
#include "support/test_support.h"

namespace sf {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using LM = LanguageManager;

using LessonCards = test::RunFolderTest;

// The card each shipped level names, by level number: every card is named by exactly one level, its first.
std::map<std::string, int> FirstLevels() {
  std::map<std::string, int> out;
  for (const auto& entry : fs::directory_iterator(fs::path(SF_SOURCE_DIR) / "levels")) {
    if (entry.path().extension() != ".lvl") continue;
    LevelParseResult r = LoadLevelFile(entry.path().string());
    EXPECT_TRUE(r.ok()) << entry.path();
    if (!r.ok() || r.level->settings.lesson.empty()) continue;
    EXPECT_EQ(out.count(r.level->settings.lesson), 0u) << r.level->settings.lesson << " is named twice";
    out[r.level->settings.lesson] = r.level->settings.level;
  }
  return out;
}

TEST_F(LessonCards, EveryCardShowsOnItsFirstLevelInItsLanguageWithItsGlyphsAndFitsTheCard) {
  const std::map<std::string, int> first = FirstLevels();
  const std::vector<std::string> names = LessonBook::Names();
  ASSERT_EQ(first.size(), names.size()) << "a level for every card";
  // Each card is played through run once, in a language of its own turn (Arabic and the CJK ones included); the
  // words of every card are checked in all 13 below.
  for (size_t i = 0; i < names.size(); ++i) {
    const int language = static_cast<int>((i * 5) % LM::kLanguageCount);
    SCOPED_TRACE(names[i] + " in language " + std::to_string(language));
    fs::remove_all(data);
    const test::RunResult r =
        Run({"LVL" + std::to_string(first.at(names[i])), "--language", std::to_string(language), "--moves", "wait:1"});
    ASSERT_EQ(r.status, 0) << r.err;
    const json& s = r.last();
    EXPECT_EQ(s["windows"]["lesson"], true);
    EXPECT_EQ(s["windows"]["lessonName"], names[i]);
    const Lesson& card = *LessonBook::Find(names[i]);
    const std::string& words = card.sentence.at(LM::LANGUAGE_IDS[static_cast<size_t>(language)]);
    EXPECT_EQ(TextOf(s, "LessonText"), DisplayText(words, LM::LANGUAGE_IDS[static_cast<size_t>(language)] == LM::ARABIC));
    EXPECT_NE(TextOf(s, "LessonHint"), "");
  }

  // Every card's words, in every language: a font has each glyph, Arabic is shaped, and the lines fit the card's box.
  World world;
  const auto dir = data / "glyphs";
  fs::create_directories(dir);
  world.storage() = Storage(dir, dir);
  ProgressSettings settings;
  settings.saveVersion = "test";
  SaveControl* store = world.CreateNode("SaveControl")->AddComponent<SaveControl>(settings);
  store->Load();
  test::Fonts fonts;
  Node* holder = world.CreateNode("Card");
  holder->SetLocalScale({0.01f, 0.01f, 1});
  Text* label = world.CreateNode("LessonText", holder)->AddComponent<Text>();
  label->fontSize = 24;
  label->size = {600, 150};
  for (int id = 0; id < LM::kLanguageCount; ++id) {
    store->languageChosen = id;
    SCOPED_TRACE(LM::NameOf(LM::getUserLanguage()));
    for (const Lesson& card : LessonBook::All()) {
      ASSERT_EQ(LM::getUserLanguageForDict(card.sentence), LM::getUserLanguage()) << card.name << " is translated";
      LM::SetTranslated(*label, card.sentence);
      EXPECT_TRUE(fonts.text.ProvidesAllGlyphs(label->text())) << card.name;
      EXPECT_FALSE(NeedsArabicShaping(label->text())) << card.name;
      const Vec2 drawn = fonts.DrawnSize(*label);
      EXPECT_LE(drawn.x, 6.0f) << card.name << ": " << label->text();
      EXPECT_LE(drawn.y, 1.5f) << card.name << ": " << label->text();
    }
    for (const auto* table : {&LessonBook::HOW_TO_PLAY(), &LessonBook::TAP_TO_CONTINUE()})
      EXPECT_TRUE(fonts.text.ProvidesAllGlyphs(LM::GetTranslated(*table)));
  }
  // Every picture of every card is art the game has.
  const test::ShippedArt& art = test::ShippedArt::Get();
  for (const Lesson& card : LessonBook::All())
    for (const auto& frame : card.frames) {
      ASSERT_EQ(frame.size(), static_cast<size_t>(card.rows)) << card.name;
      for (const auto& row : frame) {
        ASSERT_EQ(row.size(), static_cast<size_t>(card.cols)) << card.name;
        for (const std::string& cell : row) {
          bool ok = false;
          for (const std::string& sprite : LessonBook::SpritesOf(cell, &ok))
            EXPECT_TRUE(art.sprites.FindPicture(sprite)) << card.name << ": " << sprite;
          EXPECT_TRUE(ok) << card.name << ": " << cell;
        }
      }
    }
}

TEST_F(LessonCards, APressAKeyOrTheBackKeyClosesTheCardAndALaterVisitShowsNone) {
  const struct {
    const char* moves;
    PlatformKind platform;
  } closes[] = {{"ui:LessonCard", PlatformKind::Desktop},  {"ui:LessonShade", PlatformKind::Desktop},
                {"ui:LessonClose", PlatformKind::Desktop}, {"key:enter", PlatformKind::Desktop},
                {"key:space", PlatformKind::Desktop},      {"key:escape", PlatformKind::Desktop},
                {"key:back", PlatformKind::Android},       {"ui:LessonCard", PlatformKind::IOS}};
  for (const auto& c : closes) {
    SCOPED_TRACE(c.moves);
    fs::remove_all(data);
    const test::RunResult r = Run({"LVL5", "--trace", "--moves", std::string("wait:0.5;") + c.moves}, c.platform);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.states.size(), 3u);
    EXPECT_EQ(r.states[0]["windows"]["lesson"], true);
    const json& s = r.last();
    EXPECT_EQ(s["windows"]["lesson"], false);
    EXPECT_EQ(s["windows"]["menu"], false) << "the key that closed the card opened nothing else";
    EXPECT_EQ(s["quitRequested"], false) << "the back key that closed the card did not leave the game";
    EXPECT_EQ(s["button"]["locked"], false);
    EXPECT_EQ(s["turnId"], 0) << "the key that closed the card took no tower";
    // A later visit of the level, in another run of the game, shows none.
    const test::RunResult again = Run({"LVL5", "--moves", "wait:1"}, c.platform);
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.last()["windows"]["lesson"], false);
    EXPECT_EQ(TextOf(again.last(), "LessonText"), "");
  }
  // While the card shows the gate takes no press: the tower comes only after the card is tapped away.
  fs::remove_all(data);
  const test::RunResult played = Run({"LVL5", "--moves", "1,0;3,1;3,0;wait:8"});
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_EQ(played.last()["won"], true);
}

TEST_F(LessonCards, HowToPlayShowsEveryCardInTurnAndThenCloses) {
  std::string moves = "ui:MenuTab;ui:OptionsButton;ui:HowToPlayButton";
  const std::vector<std::string> names = LessonBook::Names();
  for (size_t i = 0; i < names.size(); ++i) moves += ";ui:LessonCard";
  const test::RunResult r = Run({"LVL0", "--trace", "--moves", moves});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.states.size(), 3 + names.size() + 1);
  for (size_t i = 0; i < names.size(); ++i) {
    const json& s = r.states[2 + i];
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(s["windows"]["lesson"], true);
    EXPECT_EQ(s["windows"]["options"], false);
    EXPECT_EQ(s["windows"]["lessonName"], names[i]);
    EXPECT_EQ(TextOf(s, "LessonCount"), std::to_string(i + 1) + " / " + std::to_string(names.size()));
  }
  EXPECT_EQ(r.last()["windows"]["lesson"], false);
  // Escape puts the whole round away at once.
  const test::RunResult escaped = Run({"LVL0", "--moves", "ui:MenuTab;ui:OptionsButton;ui:HowToPlayButton;key:escape"});
  ASSERT_EQ(escaped.status, 0) << escaped.err;
  EXPECT_EQ(escaped.last()["windows"]["lesson"], false);
  EXPECT_EQ(escaped.last()["windows"]["options"], false);
}

}  // namespace
}  // namespace sf
