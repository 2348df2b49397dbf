// The menus through `sparkfield run` with the shipped levels, the way a player (or a script) works them: the level
// select opens and opens a level, a locked level refuses, a language and the sound switch survive a restart of the
// game, the reset asks for its countdown and keeps the language, a strawberry is taken, stored, counted and gone on
// replay, level 13's warp gate leads to its warp level and back, the back key on each platform, and the keyboard's
// way through every window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "scenarios/run_in_process.h"
#include "support/test_support.h"

namespace sf {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using test::RunResult;

class MenusRun : public test::RunFolderTest {
 protected:
  RunResult Run(const std::string& level, const std::string& moves, PlatformKind platform = PlatformKind::Desktop,
                bool trace = false) {
    std::vector<std::string> args = {level, "--moves", moves};
    if (trace) args.push_back("--trace");
    return test::RunInProcess(args, data.string(), platform);
  }
  // Wins levels 0 to 2 with their winning lines.
  void WinFirstLevels() {
    for (const auto& [level, line] : {std::pair{"LVL0", "2,1"}, {"LVL1", "2,1;1,2"}, {"LVL2", "1,2;2,1"}}) {
      const RunResult r = Run(level, std::string(line) + ";wait:8");
      ASSERT_EQ(r.status, 0) << r.err;
    }
  }
  static std::string Focused(const json& state) {
    for (const json& e : state["ui"])
      if (e["focused"] == true) return e["name"];
    return "";
  }
};

TEST_F(MenusRun, TheLevelSelectOpensAnOpenLevelAndALockedOneRefuses) {
  WinFirstLevels();
  const RunResult open = Run("LVL3", "ui:MenuTab;ui:LevelsButton");
  ASSERT_EQ(open.status, 0) << open.err;
  const json& s = open.last();
  EXPECT_EQ(s["windows"]["menu"], true);
  EXPECT_EQ(s["windows"]["levels"], true);
  EXPECT_EQ(s["windows"]["page"], 0);
  // Levels 0 to 2 won: 0 to 3 open (3 is being played), the rest of the page locked; no page before the first.
  for (int slot = 0; slot < 18; ++slot) {
    const json e = Element(s, "LevelSlot" + std::to_string(slot));
    ASSERT_FALSE(e.is_null()) << slot;
    EXPECT_EQ(e["level"], slot);
    EXPECT_EQ(e["state"], slot == 3 ? "current" : slot < 3 ? "open" : "locked") << slot;
    EXPECT_EQ(e["interactable"], slot <= 3) << slot;
  }
  EXPECT_EQ(Element(s, "PageLeft")["interactable"], false);
  EXPECT_EQ(Element(s, "PageRight")["interactable"], true);

  const RunResult picked = Run("LVL3", "ui:MenuTab;ui:LevelsButton;ui:LevelSlot1");
  ASSERT_EQ(picked.status, 0) << picked.err;
  EXPECT_EQ(picked.last()["scene"], "LVL1");
  EXPECT_EQ(picked.last()["windows"]["levels"], false) << "the level select closes with the level it leaves";

  const RunResult refused = Run("LVL3", "ui:MenuTab;ui:LevelsButton;ui:LevelSlot5;wait:1");
  ASSERT_EQ(refused.status, 0) << refused.err;
  EXPECT_EQ(refused.last()["scene"], "LVL3");
  EXPECT_EQ(refused.last()["windows"]["levels"], true);

  const RunResult paged = Run("LVL3", "ui:MenuTab;ui:LevelsButton;ui:PageRight");
  ASSERT_EQ(paged.status, 0) << paged.err;
  EXPECT_EQ(paged.last()["windows"]["page"], 1);
  EXPECT_EQ(Element(paged.last(), "LevelSlot0")["level"], 18);
  EXPECT_EQ(Element(paged.last(), "PageText")["text"], "2 / 5");
}

TEST_F(MenusRun, ALanguageAndTheSoundSwitchAreStoredAndShownAfterARestart) {
  const RunResult chosen = Run("LVL0", "ui:MenuTab;ui:OptionsButton;ui:LanguageGerman;ui:SoundButton");
  ASSERT_EQ(chosen.status, 0) << chosen.err;
  EXPECT_EQ(Element(chosen.last(), "LanguageGerman")["picture"], "lang_button_chosen");
  EXPECT_EQ(Element(chosen.last(), "LanguageEnglish")["picture"], "lang_button");
  EXPECT_EQ(Element(chosen.last(), "SoundButton")["picture"], "sound_off");
  EXPECT_EQ(Progress()["languageChosen"], 3);

  // The next start of the game.
  const RunResult again = Run("LVL0", "ui:MenuTab;ui:OptionsButton");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(Element(again.last(), "LanguageGerman")["picture"], "lang_button_chosen");
  EXPECT_EQ(Element(again.last(), "SoundButton")["picture"], "sound_off");
  const RunResult back = Run("LVL0", "ui:MenuTab;ui:OptionsButton;ui:SoundButton");
  EXPECT_EQ(Element(back.last(), "SoundButton")["picture"], "sound_on");
}

TEST_F(MenusRun, ResetCountsDownOnItsLabelAndResetsOnTheFourthTapKeepingTheLanguage) {
  WinFirstLevels();
  const std::string open = "ui:MenuTab;ui:OptionsButton;ui:LanguagePolish";
  // The reset button's label is the first label of the options.
  const RunResult once = Run("LVL3", open + ";ui:ResetButton", PlatformKind::Desktop, true);
  ASSERT_EQ(once.status, 0) << once.err;
  ASSERT_EQ(once.states.size(), 5u);
  EXPECT_EQ(Element(once.states[3], "Label")["text"], "Dotknij jeszcze 3 razy, by skasować")
      << "the first tap only counts down, in words";
  EXPECT_EQ(Element(once.last(), "Label")["text"], "Resetuj postęp") << "a pause starts the countdown over";
  EXPECT_EQ(Progress()["lastWonLevel"], 3);

  const RunResult done =
      Run("LVL3", open + ";ui:ResetButton;ui:ResetButton;ui:ResetButton;ui:ResetButton", PlatformKind::Desktop, true);
  ASSERT_EQ(done.status, 0) << done.err;
  ASSERT_GE(done.states.size(), 7u);
  EXPECT_EQ(Element(done.states[4], "Label")["text"], "Dotknij jeszcze 2 razy, by skasować");
  EXPECT_EQ(Element(done.states[5], "Label")["text"], "Dotknij jeszcze raz, by skasować");
  EXPECT_EQ(done.last()["scene"], "LVL0");
  EXPECT_EQ(done.last()["windows"]["options"], false);
  const json p = Progress();
  EXPECT_EQ(p["lastWonLevel"], 0);
  EXPECT_EQ(p["languageChosen"], 4);
}

TEST_F(MenusRun, AStrawberryTakenIsStoredCountedShownOnItsSlotAndGoneOnReplay) {
  WinFirstLevels();
  const RunResult won = Run("LVL3", "3,0;3,1;4,0;3,3;wait:8");
  ASSERT_EQ(won.status, 0) << won.err;
  EXPECT_EQ(Progress()["strawberries"], 1);
  EXPECT_EQ(Progress()["strawberryGot"][3], 1);

  const RunResult replay = Run("LVL3", "ui:MenuTab;ui:LevelsButton");
  ASSERT_EQ(replay.status, 0) << replay.err;
  for (const json& t : replay.last()["tiles"])
    for (const json& c : t["contents"]) EXPECT_NE(c["kind"], "strawberry") << "at " << t["x"] << "," << t["y"];
  const json slot = Element(replay.last(), "LevelSlot3");
  EXPECT_EQ(slot["strawberry"], true);
  EXPECT_EQ(slot["picture"], "level_slot_straw_current");
  EXPECT_EQ(Element(replay.last(), "LevelSlot7")["strawberry"], false);
}

TEST_F(MenusRun, LevelThirteensWarpGateLeadsToItsWarpLevelWhoseWinGoesBackWithTheWarpFound) {
  const RunResult jump = Run("LVL13", "4,0;wait:3", PlatformKind::Desktop, true);
  ASSERT_EQ(jump.status, 0) << jump.err;
  EXPECT_EQ(jump.states.front()["scene"], "LVL13");
  EXPECT_EQ(jump.last()["scene"], "LVLwarp1");
  EXPECT_EQ(jump.last()["warpzone"], true);
  EXPECT_EQ(jump.last()["level"], 13) << "a warp level keeps the number of the level whose gate led there";

  const RunResult trip = Run("LVL13", "4,0;wait:3;4,1;0,1;4,0;wait:9");
  ASSERT_EQ(trip.status, 0) << trip.err;
  EXPECT_EQ(trip.last()["scene"], "LVL13");
  EXPECT_EQ(trip.last()["warpzone"], false);
  const json p = Progress();
  EXPECT_GT(p["towersUsedToWin"][13], 0);
  EXPECT_EQ(p["warpGot"][13], 1);
}

TEST_F(MenusRun, TheBackKeyOpensTheMenuOnDesktopAndQuitsOnAndroidWhenPressedTwice) {
  const RunResult desktop = Run("LVL0", "key:back;key:back;key:back");
  ASSERT_EQ(desktop.status, 0) << desktop.err;
  EXPECT_EQ(desktop.last()["quitRequested"], false);
  EXPECT_EQ(desktop.last()["windows"]["menu"], true) << "open, closed, open";
  for (PlatformKind p : {PlatformKind::Android, PlatformKind::IOS}) {
    const RunResult phone = Run("LVL0", "key:back;key:back", p);
    ASSERT_EQ(phone.status, 0) << phone.err;
    EXPECT_EQ(phone.last()["quitRequested"], p == PlatformKind::Android);
    EXPECT_EQ(phone.last()["windows"]["menu"], false);
  }
}

// Escape opens the bar on its first button (the level editor's); the arrows and Tab move, Enter opens; Escape closes one window at a
// time; the level select opens a level and the quit question is answered from the keyboard alone.
TEST_F(MenusRun, TheKeyboardAloneGoesThroughEveryWindow) {
  WinFirstLevels();
  struct Step {
    const char* keys;
    const char* focused;
    const char* open;  // the window on top afterwards
  };
  const Step steps[] = {
      {"key:enter", "", ""},  // level 3's lesson card goes first
      {"key:back", "EditorButton", "menu"},
      {"key:down", "LevelsButton", "menu"},
      {"key:down", "OptionsButton", "menu"},
      {"key:enter", "SoundButton", "options"},
      {"key:tab", "HowToPlayButton", "options"},
      {"key:tab", "ResetButton", "options"},
      {"key:down", "LanguageGerman", "options"},
      {"key:left", "LanguageSpanish", "options"},
      {"key:enter", "LanguageSpanish", "options"},
      {"key:back", "OptionsButton", "menu"},
      {"key:up", "LevelsButton", "menu"},
      {"key:enter", "LevelSlot3", "levels"},
      {"key:right", "PageRight", "levels"},
      {"key:left", "LevelSlot3", "levels"},
      {"key:left", "LevelSlot2", "levels"},
      {"key:up", "LevelSlot2", "levels"},
  };
  std::string moves;
  for (const Step& s : steps) moves += std::string(moves.empty() ? "" : ";") + s.keys;
  const RunResult r = Run("LVL3", moves, PlatformKind::Desktop, true);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.states.size(), std::size(steps) + 1);
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(std::to_string(i) + " " + steps[i].keys);
    const json& s = r.states[i];
    EXPECT_EQ(Focused(s), steps[i].focused);
    const json& w = s["windows"];
    std::string top;
    for (const char* window : {"menu", "levels", "options"})
      if (w[window] == true) top = window;
    EXPECT_EQ(top, steps[i].open);
  }
  EXPECT_EQ(Progress()["languageChosen"], 2);

  // Level 3's card was seen in the run before and is remembered: this run starts with the menu's key.
  const RunResult picked = Run("LVL3", moves.substr(moves.find(';') + 1) + ";key:enter");
  ASSERT_EQ(picked.status, 0) << picked.err;
  EXPECT_EQ(picked.last()["scene"], "LVL2");
  // With a tower placed, quitting asks first; the answer offered first is to stay.
  const RunResult asked = Run("LVL3", "4,0;key:back;key:down;key:down;key:down;key:enter;key:left;key:right;key:enter",
                              PlatformKind::Desktop, true);
  ASSERT_EQ(asked.status, 0) << asked.err;
  ASSERT_EQ(asked.states.size(), 10u);
  EXPECT_EQ(Focused(asked.states[4]), "QuitButton");
  EXPECT_EQ(asked.states[5]["windows"]["quit"], true);
  EXPECT_EQ(Focused(asked.states[5]), "QuitNo");
  EXPECT_EQ(Focused(asked.states[6]), "QuitYes");
  EXPECT_EQ(Focused(asked.states[7]), "QuitNo");
  EXPECT_EQ(asked.last()["windows"]["quit"], false);
  EXPECT_EQ(asked.last()["quitRequested"], false);
  EXPECT_EQ(asked.last()["turnId"], 1) << "the level goes on as it was";
  const RunResult quit = Run("LVL3", "4,0;ui:MenuTab;ui:QuitButton;ui:QuitYes");
  EXPECT_EQ(quit.last()["quitRequested"], true);
  const RunResult fresh = Run("LVL3", "ui:MenuTab;ui:QuitButton");
  EXPECT_EQ(fresh.last()["quitRequested"], true) << "nothing to lose: no question";

  const RunResult closed = Run("LVL3", "key:back;key:down;key:enter;key:back;key:back");
  EXPECT_EQ(closed.last()["windows"]["levels"], false);
  EXPECT_EQ(closed.last()["windows"]["menu"], false);
  EXPECT_EQ(Focused(closed.last()), "");
}

}  // namespace
}  // namespace sf
