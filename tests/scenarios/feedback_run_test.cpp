// The answers to a player who is stuck, through `sparkfield run`: a locked slot and the final gate give their reason
// in words, the hint says in words that no win is left, and every one of those words has its glyphs in all 13
// languages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/text_shaping.h"
#include "presentation/language_manager.h"
#include "presentation/notice_texts.h"
#include "scenarios/look_game.h"
#include "scenarios/run_in_process.h"
#include "store/save_control.h"
#include "support/test_support.h"

namespace sf {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using LM = LanguageManager;

using FeedbackRun = test::RunFolderTest;

TEST_F(FeedbackRun, ALockedSlotAndTheFinalGateSayWhatOpensThem) {
  const struct {
    std::vector<std::string> args;
    const char* text;
    bool rightToLeft;
  } cases[] = {
      {{"LVL0", "--moves", "ui:MenuTab;ui:LevelsButton;ui:LevelSlot5"}, "Win level 1 first", false},
      {{"LVL0", "--moves", "ui:MenuTab;ui:LevelsButton;ui:PageRight;ui:PageRight;ui:PageRight;ui:PageRight;ui:FinalButton"},
       "Win level 1 first", false},
      {{"LVL0", "--language", "3", "--moves", "ui:MenuTab;ui:LevelsButton;ui:LevelSlot17"}, "Gewinne zuerst Level 1",
       false},
      {{"LVL0", "--language", "8", "--moves", "ui:MenuTab;ui:LevelsButton;ui:LevelSlot2"},
       nullptr, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const test::RunResult r = Run(c.args);
    ASSERT_EQ(r.status, 0) << r.err;
    const json line = TextNamed(r.last(), "LockedNotice");
    ASSERT_TRUE(line.is_object()) << "the reason shows";
    if (c.text) {
      EXPECT_EQ(line["text"], c.text);
    }
    EXPECT_EQ(line["rightToLeft"], c.rightToLeft);
    EXPECT_EQ(r.last()["scene"], "LVL0") << "the door stayed shut";
  }
  // An open slot says nothing.
  const test::RunResult open = Run({"LVL0", "--moves", "ui:MenuTab;ui:LevelsButton;ui:LevelSlot0"});
  ASSERT_EQ(open.status, 0) << open.err;
  EXPECT_FALSE(TextNamed(open.last(), "LockedNotice").is_object());
  // The reason fades after a few seconds.
  const test::RunResult later = Run({"LVL0", "--moves", "ui:MenuTab;ui:LevelsButton;ui:LevelSlot5;wait:4"});
  ASSERT_EQ(later.status, 0) << later.err;
  EXPECT_FALSE(TextNamed(later.last(), "LockedNotice").is_object());
}

TEST_F(FeedbackRun, TheHintSaysInWordsThatNoWinIsLeft) {
  // Energy first washes away the puddle the house needs.
  const test::RunResult r = Run({"LVL2", "--moves", "2,1;key:h"});
  ASSERT_EQ(r.status, 0) << r.err;
  const json line = TextNamed(r.last(), "NoWinText");
  ASSERT_TRUE(line.is_object());
  EXPECT_EQ(line["text"], "No win from here:\ntake a turn back");
  const test::RunResult won = Run({"LVL2", "--moves", "1,2;key:h"});
  ASSERT_EQ(won.status, 0) << won.err;
  EXPECT_FALSE(TextNamed(won.last(), "NoWinText").is_object()) << "a win is left: no such words";
}

TEST_F(FeedbackRun, APressDuringTheWinOfALevelWonBeforeGoesStraightOnToTheNext) {
  // The first win is watched to its end: 2 s after the press the level is still there.
  const test::RunResult first = Run({"LVL0", "--moves", "2,1;wait:1;ui:RestartButton;wait:2"});
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.last()["scene"], "LVL0");
  const test::RunResult won = Run({"LVL0", "--moves", "2,1;wait:8"});
  ASSERT_EQ(won.status, 0) << won.err;
  ASSERT_EQ(won.last()["scene"], "LVL1");
  // Played again, the same press skips the wait.
  const test::RunResult again = Run({"LVL0", "--moves", "2,1;wait:1;ui:RestartButton;wait:2"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.last()["scene"], "LVL1");
}

TEST(FeedbackTexts, EveryNoticeOfEveryLanguageHasItsGlyphsAndIsShaped) {
  World world;
  const auto dir = test::FreshTestDir("_notices");
  world.storage() = Storage(dir, dir);
  ProgressSettings settings;
  settings.saveVersion = "test";
  SaveControl* store = world.CreateNode("SaveControl")->AddComponent<SaveControl>(settings);
  store->Load();
  test::Fonts fonts;
  for (int id = 0; id < LM::kLanguageCount; ++id) {
    store->languageChosen = id;
    SCOPED_TRACE(LM::NameOf(LM::getUserLanguage()));
    for (const auto* table : {&NoticeTexts::WIN_LEVEL_FIRST(), &NoticeTexts::FIND_EVERY_STRAWBERRY(),
                              &NoticeTexts::RESET_COUNTDOWN(3), &NoticeTexts::RESET_COUNTDOWN(2),
                              &NoticeTexts::RESET_COUNTDOWN(1), &NoticeTexts::NO_WIN_FROM_HERE()}) {
      ASSERT_EQ(LM::getUserLanguageForDict(*table), LM::getUserLanguage());
      const std::string& text = LM::GetTranslated(*table);
      EXPECT_TRUE(fonts.text.ProvidesAllGlyphs(text)) << text;
      EXPECT_FALSE(NeedsArabicShaping(text)) << text;
    }
    EXPECT_NE(LM::GetTranslated(NoticeTexts::WIN_LEVEL_FIRST()).find('#'), std::string::npos);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace sf
