// `sparkfield run`: levels played headless from a script of pointer actions, reported as JSON. The runs use a content
// folder of their own: the game's settings and tower kinds, with the two fixture levels LVL5 and LVL6.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/check_command.h"
#include "app/options.h"
#include "app/progress_command.h"
#include "app/run_command.h"
#include "platform/text_shaping.h"
#include "scenarios/run_in_process.h"
#include "support/test_support.h"

namespace sf {
namespace {

namespace fs = std::filesystem;
const fs::path kSource = SF_SOURCE_DIR;

using test::RunResult;

class RunCommand : public ::testing::Test {
 protected:
  fs::path root, data;

  void SetUp() override {
    root = test::FreshTestDir();
    fs::create_directories(root / "assets");
    fs::create_directories(root / "levels");
    for (const char* f : {"game.json", "towers.json", "progress.json"})
      fs::copy_file(kSource / "levels" / f, root / "levels" / f);
    for (const char* f : {"LVL5.lvl", "LVL6.lvl"})
      fs::copy_file(kSource / "tests/scenarios/fixtures" / f, root / "levels" / f);
    data = root / "data";
    fs::create_directories(data);
    setenv("SPARKFIELD_DATA", root.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("SPARKFIELD_DATA");
    fs::remove_all(root);
  }

  RunResult Run(std::vector<std::string> args, PlatformKind platform = PlatformKind::Desktop) {
    return test::RunInProcess(std::move(args), data.string(), platform);
  }
  nlohmann::json Progress() { return test::ProgressIn(data.string()); }
  static const nlohmann::json& Tile(const nlohmann::json& state, int x, int y) {
    for (const auto& t : state["tiles"])
      if (t["x"] == x && t["y"] == y) return t;
    static const nlohmann::json none;
    return none;
  }
  static bool HasTower(const nlohmann::json& tile) {
    for (const auto& c : tile["contents"])
      if (c["kind"] == "tower") return true;
    return false;
  }
  static int Lines(const nlohmann::json& state, const std::string& text) {
    int n = 0;
    for (const auto& l : state["log"]) {
      const std::string line = l.get<std::string>();
      if (line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0) ++n;
    }
    return n;
  }
};

TEST_F(RunCommand, ALevelWonThroughThePointerIsRecordedAndTheNextLevelIsPrepared) {
  const RunResult won = Run({"LVL5", "--moves", "0,1;4,1"});
  ASSERT_EQ(won.status, 0) << won.err;
  ASSERT_EQ(won.states.size(), 1u);
  const auto& s = won.last();
  EXPECT_TRUE(s["won"].get<bool>());
  EXPECT_EQ(s["scene"], "LVL5") << "without a wait the run stops in the won level";
  EXPECT_EQ(s["turnId"], 2);
  ASSERT_EQ(s["houses"].size(), 1u);
  EXPECT_EQ(s["houses"][0]["current"], (nlohmann::json{1, 1}));
  EXPECT_EQ(s["houses"][0]["lit"], (nlohmann::json{true, true}));
  EXPECT_TRUE(s["houses"][0]["powered"].get<bool>());
  EXPECT_FALSE(s["restartInteractable"].get<bool>());

  const RunResult next = Run({(root / "levels/LVL5.lvl").string(), "--moves", "0,1;4,1;wait:8"});
  ASSERT_EQ(next.status, 0) << next.err;
  const auto& n = next.last();
  EXPECT_EQ(n["scene"], "LVL6");
  EXPECT_EQ(n["level"], 6);
  EXPECT_EQ(n["turnId"], 0);
  EXPECT_EQ(Lines(n, "Preparing scene 'LVL6'"), 1);
  const auto progress = Progress();
  EXPECT_EQ(progress["towersUsedToWin"][5], 1);
  EXPECT_EQ(progress["lastWonLevel"], 0) << "level 0 is not won, so the first level not yet won is still 0";
}

TEST_F(RunCommand, ThreeTurnsAndATapTraceTheBoardBackToTheSecondTurn) {
  const RunResult r = Run({"LVL5", "--moves", "0,0;0,1;1,0;undo", "--trace"});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.states.size(), 5u) << "one state per action and the final one";
  // A state is printed as soon as its action is done: the third tower has just been let go.
  EXPECT_EQ(r.states[2]["turnId"], 2);
  const auto& undone = r.last();
  EXPECT_FALSE(HasTower(Tile(undone, 1, 0)));
  EXPECT_EQ(undone["turnId"], 2);
  EXPECT_EQ(undone["houses"][0]["current"], (nlohmann::json{1}));
  EXPECT_EQ(undone["button"]["kind"], 2);
  EXPECT_FALSE(undone["button"]["locked"].get<bool>());
  EXPECT_EQ(undone["firstLockedButton"], 3);
  EXPECT_EQ(Lines(undone, "Undo turn 2"), 1);
  // Every tile holds what the second turn left: the bottom row's energy reached (1,0) and (2,0).
  for (int x : {0, 1, 2}) EXPECT_EQ(Tile(undone, x, 0)["powerLvl"], 1) << x;
  EXPECT_EQ(Tile(undone, 3, 0)["powerLvl"], 0);
  ASSERT_EQ(undone["queue"].size(), 4u);
  EXPECT_EQ(undone["queue"][2]["slot"], 0);
}

TEST_F(RunCommand, AHoldTakesEveryTurnBackAndAHardPressDoesToo) {
  for (const char* how : {"undoall", "hard"}) {
    SCOPED_TRACE(how);
    const RunResult r = Run({"LVL5", "--moves", std::string("0,0;0,1;") + how}, PlatformKind::Android);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.last()["turnId"], 0);
    EXPECT_FALSE(r.last()["restartInteractable"].get<bool>());
    EXPECT_EQ(r.last()["houses"][0]["current"], nlohmann::json::array());
  }
}

TEST_F(RunCommand, TheHintKeyLogsWhereTheNextTowerGoesOrThatNoWinIsLeft) {
  const RunResult start = Run({"LVL5", "--moves", "key:h"});
  ASSERT_EQ(start.status, 0) << start.err;
  EXPECT_EQ(Lines(start.last(), "Hint: 0,1"), 1);
  // Three side towers along the bottom row leave one tower for a house that still needs two sparks.
  const RunResult lost = Run({"LVL5", "--moves", "0,0;1,0;2,0;key:h"});
  ASSERT_EQ(lost.status, 0) << lost.err;
  EXPECT_EQ(Lines(lost.last(), "Hint: no win from here"), 1);
}

TEST_F(RunCommand, AnActionThatCannotRunStopsTheRunNamingIt) {
  struct Case {
    const char* moves;
    const char* message;
  };
  const Case cases[] = {
      // After the win no tower is handed out any more, and an action never waits past the scene change.
      {"0,1;4,1;0,0", "action 3 '0,0' could not run: the level is won (its win sequence has started)"},
      // Nothing is placed, so the restart control never takes a press.
      {"undo", "action 1 'undo' could not run: within 30 s of game time the restart control stayed disabled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moves);
    const RunResult r = Run({"LVL5", "--moves", c.moves});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    ASSERT_EQ(r.states.size(), 1u) << "the state is printed all the same";
    EXPECT_EQ(r.last()["scene"], "LVL5");
  }
}

TEST_F(RunCommand, ScenesOutsideTheLevelsOpenByNameAndShowTheirTextsInTheLanguageAsked) {
  struct Case {
    std::vector<std::string> args;
    std::string scene;
    std::string name;  // a text element
    std::string text;  // as drawn
    bool rightToLeft;
  };
  const Case cases[] = {
      {{"END", "--moves", "wait:0.5"}, "END", "Review", "Thanks for playing!", false},
      {{"END", "--language", "11", "--moves", "wait:0.5"}, "END", "EndLine", "끝", false},
      // The language asked for wins over the one the data folder now holds (Korean). Arabic as drawn: shaped, the number at the right of the word.
      {{"TITLE", "--language", "8"}, "TITLE", "Year", ShapeArabic(" السنة") + "1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.name);
    const RunResult r = Run(c.args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.last()["scene"], c.scene);
    bool found = false;
    for (const auto& t : r.last()["texts"])
      if (t["name"] == c.name) {
        found = true;
        EXPECT_EQ(t["text"], c.text);
        EXPECT_EQ(t["rightToLeft"], c.rightToLeft);
      }
    EXPECT_TRUE(found) << r.last()["texts"].dump();
  }
  // Only a device with a store to review the game in asks for a review.
  const RunResult ios = Run({"END", "--moves", "wait:0.5"}, PlatformKind::IOS);
  ASSERT_EQ(ios.status, 0) << ios.err;
  bool asked = false;
  for (const auto& t : ios.last()["texts"]) asked = asked || t["text"] == "Please leave a review!";
  EXPECT_TRUE(asked);
}

// The player's way out of each ending, through the run: a tap on the fake ending's tower and the review scene's
// control carry on with the level after the one being played (level 0 in a fresh folder), a tap on the end screen goes
// back to the first level. The level's interface is put away meanwhile: no gate, no restart control, no menu tab, and
// Escape opens no menu behind the picture.
TEST_F(RunCommand, EachEndingLeadsOnByThePlayersTap) {
  const struct {
    const char* scene;
    const char* tap;
    const char* next;
  } cases[] = {{"FAKEEND", "TapTower", "LVL1"}, {"RATEME", "Continue", "LVL1"}, {"END", "TapAnywhere", "LVL0"}};
  for (const char* f : {"LVL0.lvl", "LVL1.lvl"}) fs::copy_file(kSource / "levels" / f, root / "levels" / f);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    const RunResult r = Run({c.scene, "--trace", "--moves", std::string("wait:1;key:escape;ui:") + c.tap + ";wait:1"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_GE(r.states.size(), 2u);
    const auto& ending = r.states[1];
    EXPECT_EQ(ending["scene"], c.scene);
    EXPECT_EQ(ending["windows"]["menu"], false);
    for (const auto& e : ending["ui"]) {
      EXPECT_NE(e["name"], "TowerButton");
      EXPECT_NE(e["name"], "RestartButton");
      EXPECT_NE(e["name"], "MenuTab");
    }
    EXPECT_EQ(r.last()["scene"], c.next);
    bool gate = false;
    for (const auto& e : r.last()["ui"]) gate = gate || e["name"] == "TowerButton";
    EXPECT_TRUE(gate) << "the next level has its interface back";
  }
}

TEST_F(RunCommand, BadArgumentsAreNamedAndExitWithTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{}, "no LEVEL given"},
      {{"LVL5", "LVL6"}, "only one LEVEL can be run"},
      {{"LVL5", "--moves"}, "--moves needs a list of actions"},
      {{"LVL5", "--moves", "0,1", "--moves", "1,1"}, "--moves given twice"},
      {{"LVL5", "--moves", "0,1;9,9"}, "action 2 '9,9': the cell must have X from 0 to 4 and Y from 0 to 3"},
      {{"LVL5", "--moves", "jump"},
       "action 1 'jump': expected X,Y, drop:WX,WY, back, undo, undoall, hard, redo, key:NAME, ui:NAME or wait:S"},
      {{"LVL5", "--moves", "ui:"}, "action 1 'ui:': ui needs the node name of an interface element"},
      {{"LVL5", "--moves", "key:ctrl+q"}, "action 1 'key:ctrl+q': 'q' is not a key (escape, enter, space"},
      {{"LVL5", "--moves", "wait:-1"}, "action 1 'wait:-1': wait needs a number of seconds"},
      {{"LVL5", "--moves", "drop:1"}, "action 1 'drop:1': drop needs a world point"},
      {{"LVL42"}, "no level file or scene named 'LVL42'"},
      {{"LVL5", "--language", "13"}, "--language needs a language id from 0 to 12"},
      {{"LVL5", "--language", "8", "--language", "9"}, "--language given twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const RunResult r = Run(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_TRUE(r.states.empty());
  }
}

TEST_F(RunCommand, ALevelFileWithErrorsGivesTheCheckMessageAndExitsWithOne) {
  const std::string broken = (kSource / "tests/scenarios/fixtures/broken.lvl").string();
  const RunResult r = Run({broken, "--moves", "0,1"});
  EXPECT_EQ(r.status, 1);
  Options check;
  check.command = "check";
  check.args = {broken};
  std::ostringstream out, err;
  EXPECT_EQ(RunCheckCommand(check, out, err), 1);
  EXPECT_EQ(r.err, err.str());
  EXPECT_TRUE(r.states.empty());
}

TEST_F(RunCommand, AShippedLevelWithErrorsIsReportedWhenItIsRunOrReached) {
  // Level files are read as the run comes to them: the one it plays before it starts, a later one when it opens.
  fs::copy_file(kSource / "tests/scenarios/fixtures/broken.lvl", root / "levels/LVL6.lvl",
                fs::copy_options::overwrite_existing);
  Options check;
  check.command = "check";
  check.args = {(root / "levels/LVL6.lvl").string()};
  std::ostringstream out, err;
  EXPECT_EQ(RunCheckCommand(check, out, err), 1);
  const RunResult direct = Run({"LVL6", "--moves", "0,1"});
  EXPECT_EQ(direct.status, 1);
  EXPECT_EQ(direct.err, err.str());
  EXPECT_TRUE(direct.states.empty());

  const RunResult reached = Run({"LVL5", "--moves", "0,1;4,1;wait:8"});
  ASSERT_FALSE(reached.states.empty()) << reached.err;
  EXPECT_EQ(reached.last()["scene"], "LVL6");
  std::string firstError = err.str().substr(0, err.str().find('\n'));
  EXPECT_EQ(Lines(reached.last(), firstError), 1) << "the faulty level's errors are in the log";
}

TEST_F(RunCommand, AScenesWithoutLevelSettingsAreWaitedForAndReported) {
  for (const char* scene : {"END", "FAKEEND", "RATEME"}) {
    const RunResult r = Run({scene});
    EXPECT_EQ(r.status, 0) << scene << ": " << r.err;
    ASSERT_EQ(r.states.size(), 1u) << scene;
    EXPECT_EQ(r.last()["scene"], scene);
  }
}

TEST_F(RunCommand, AMissingDataFolderIsMadeAsTheGameMakesIt) {
  data = root / "new" / "progress";
  const RunResult r = Run({"LVL5", "--moves", "0,1;4,1"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Progress()["lastWonLevel"], 0);
  EXPECT_TRUE(fs::is_regular_file(data / "playerInfo1.dat"));
}

// Paths are bytes: a data folder whose name is not UTF-8 neither stops the run nor breaks its JSON.
TEST_F(RunCommand, AFolderNameThatIsNotUtf8IsNoProblem) {
  data = root / "d\xff";
  const RunResult r = Run({"LVL5", "--moves", "0,1;4,1"});
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.states.size(), 1u);
  EXPECT_TRUE(r.last()["won"].get<bool>());
}

TEST_F(RunCommand, AWinThatCannotBeSavedIsNoSuccess) {
  data = "/proc/self";  // a folder in which no file can be made, not even by root
  const RunResult r = Run({"LVL5", "--moves", "0,1;4,1"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("sparkfield run: progress was not saved: cannot create"), std::string::npos) << r.err;
  ASSERT_EQ(r.states.size(), 1u);
  EXPECT_TRUE(r.last()["won"].get<bool>());
}

// A run without --data-dir keeps its progress in a scratch folder, which goes with the run, however it ends.
TEST_F(RunCommand, AnInterruptedRunRemovesItsScratchFolder) {
  const fs::path tmp = root / "tmp";
  for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGUSR1, SIGPIPE, SIGALRM}) {
    fs::create_directories(tmp);
    const pid_t pid = fork();
    if (pid == 0) {
      setenv("TMPDIR", tmp.c_str(), 1);
      const int devnull = open("/dev/null", O_WRONLY);
      dup2(devnull, 1);
      dup2(devnull, 2);
      execl(SF_BINARY, SF_BINARY, "run", "LVL5", "--moves", "wait:3600;wait:3600;wait:3600;wait:3600",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    // Once the run has made its folder and is well under way, stop it.
    bool made = false;
    for (int i = 0; i < 500 && !made; ++i) {
      usleep(10000);
      made = !fs::is_empty(tmp);
    }
    usleep(200000);
    EXPECT_TRUE(made) << sig;
    kill(pid, sig);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + sig) << sig << ": " << status;
    EXPECT_TRUE(fs::is_empty(tmp)) << sig;
    fs::remove_all(tmp);
  }
}

}  // namespace
}  // namespace sf
