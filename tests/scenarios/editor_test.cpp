// The level editor, driven as a player drives it: its controls pressed by name through the pointer path of
// `sparkfield run`. A small level is built from an empty board, the solver's panel finds its win, the trial play wins
// it and comes back, Escape leaves a trial with the design as it was, and the saved file passes the check. The
// pictures of the editor and of its solver panel showing the line are written to $SF_SCREENSHOT_DIR (editor.png,
// editor-solver.png) when it is set, else to the temporary folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <filesystem>

#include "app/editor_scene.h"
#include "content/level_link.h"
#include "content/level_parser.h"
#include "content/level_writer.h"
#include "flow/studio_link.h"
#include "platform/camera.h"
#include "platform/device.h"
#include "platform/node.h"
#include "presentation/scene_names.h"
#include "scenarios/look_game.h"

namespace sf::test {
namespace {

class EditorGame : public LookGame {
 public:
  std::optional<PlayContent> content;

  EditorGame() : LookGame(1280, 720) {
    ResetEditor();
    std::vector<ContentError> errors;
    content = LoadPlayContent(std::filesystem::path(SF_SOURCE_DIR) / "levels", &errors);
    if (!content) {
      ADD_FAILURE() << "no content";
      return;
    }
    RegisterEditorScene(world, *content, &art.sprites);
  }
  ~EditorGame() { ForgetEditor(); }

  bool OpenEditor() {
    world.scenes().LoadScene(scene::kEditor);
    runner->Step(2);
    return world.scenes().activeSceneName() == scene::kEditor;
  }
  // Steps frames until `done`: the solver answers on a thread of its own, so this waits for it in real time, with a
  // generous deadline, rather than for a number of frames.
  template <class F>
  bool Answered(F done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!done() && std::chrono::steady_clock::now() < end) {
      runner->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  bool InScene(const std::string& name, float seconds = 30) {
    return StepUntil([&] { return world.scenes().activeSceneName() == name; }, seconds);
  }
  std::string TextOf(const std::string& name) {
    Node* n = world.Find(name);
    const Text* t = n ? n->GetComponent<Text>() : nullptr;
    return t ? t->text() : std::string();
  }
  void Picture(const char* file) {
    const char* docs = std::getenv("SF_SCREENSHOT_DIR");
    const std::filesystem::path dir =
        docs && *docs ? std::filesystem::path(docs) : std::filesystem::temp_directory_path();
    std::string error;
    EXPECT_TRUE(SavePng(dir / file, &error)) << error;
  }
};

TEST(Editor, BuildsTestPlaysWinsAndSavesALevel) {
  EditorGame g;
  ASSERT_TRUE(g.OpenEditor());
  // An empty board: no house, so the panel says what is missing rather than a verdict.
  g.Do("ui:EditorToolHouse;ui:EditorCell2_3;ui:EditorNeedEnergy");
  g.Do("ui:EditorToolEnergy;ui:EditorCell2_1");
  // The queue: a tap on the picked place steps its tower on (empty, arc, up, ...); on another place it picks that.
  g.Do("ui:EditorQueue0;ui:EditorQueue1;ui:EditorQueue1");
  // One too many: the undo key and the undo control take back steps, the redo control brings one back.
  g.Do("ui:EditorToolRocks;ui:EditorCell0_0;key:ctrl+z;ui:EditorToolStrawberry;ui:EditorCell4_0;ui:EditorUndo");
  g.Do("ui:EditorRedo;ui:EditorUndo");
  EXPECT_NE(g.TextOf("EditorTileText").find("(4,0): nothing"), std::string::npos) << g.TextOf("EditorTileText");
  const std::string text = EditorDesignText();
  EXPECT_NE(text.find("towers arc arc"), std::string::npos) << text;
  EXPECT_NE(text.find("(2,3): house needs=E,E size=1"), std::string::npos) << text;
  EXPECT_EQ(text.find("R."), std::string::npos) << text;

  // The solver watches: the arc on the spark gives the house its first spark and leaves energy on both sides, where
  // the second arc reaches it again.
  ASSERT_TRUE(g.Answered([&] { return g.TextOf("SolverVerdict").rfind("Winnable", 0) == 0; }))
      << g.TextOf("SolverVerdict") << "\n"
      << g.TextOf("SolverProblems") << "\n"
      << text;
  EXPECT_EQ(g.TextOf("SolverVerdict"), "Winnable with 2 towers");
  EXPECT_NE(g.TextOf("SolverFigures").find("Winning lines: "), std::string::npos);
  g.Do("ui:SolverShowLine;ui:SolverShowLine");
  EXPECT_NE(g.TextOf("SolverLine").find("Tower 2 of 2"), std::string::npos) << g.TextOf("SolverLine");

  // A trial play, left with Escape: the editor comes back with the design as it was.
  g.Do("ui:EditorTestPlay");
  ASSERT_TRUE(g.InScene(scene::kEditorTrial));
  std::string error;
  ASSERT_TRUE(g.runner->WaitForLevel(&error)) << error;
  g.runner->Step(30);
  g.world.input().PressKey(Key::Escape);
  g.runner->Step();
  g.world.input().ReleaseKey(Key::Escape);
  ASSERT_TRUE(g.InScene(scene::kEditor, 5));
  g.runner->Step(2);
  EXPECT_EQ(EditorDesignText(), text);
  EXPECT_FALSE(StudioLink::Trial());
  // The game the trial left behind keeps out of the editor's view, also when the screen changes (as a browser canvas
  // does when the view's scale changes): the editor is framed whole, as on a first entry.
  for (const auto& [w, h] : {std::pair{1039, 480}, std::pair{480, 1039}, std::pair{1280, 720}}) {
    g.world.device().SetScreenSize(w, h);
    g.runner->Step(2);
    const Camera* cam = g.world.mainCamera();
    ASSERT_NE(cam, nullptr);
    EXPECT_NE(cam->node()->scene(), Node::kPersistentScene) << w << " x " << h;
    EXPECT_FLOAT_EQ(cam->orthographicSize, std::max(4.5f, 8.0f * h / w)) << w << " x " << h;
  }

  // Played again and won: the win brings the editor back, and the player's progress is untouched.
  g.Do("ui:EditorTestPlay");
  ASSERT_TRUE(g.InScene(scene::kEditorTrial));
  ASSERT_TRUE(g.runner->WaitForLevel(&error)) << error;
  const auto moves = ParseRunActions("2,1;1,2", &error);
  ASSERT_TRUE(moves) << error;
  for (const RunAction& a : *moves) ASSERT_TRUE(g.runner->Perform(a, &error)) << a.text << ": " << error;
  ASSERT_TRUE(g.InScene(scene::kEditor, 20));
  EXPECT_TRUE(g.runner->won());
  EXPECT_EQ(EditorStatus(), "Won in the trial play");
  EXPECT_FALSE(std::filesystem::exists(g.dataDir / "playerInfo1.dat"));

  // Back in the editor its keys are its own again, though the game's manager now lives: Ctrl+Z undoes an edit.
  g.runner->Step(2);
  g.Do("ui:EditorToolRocks;ui:EditorCell0_0");
  g.world.input().PressKey(Key::Ctrl);
  g.world.input().PressKey(Key::Z);
  g.runner->Step();
  g.world.input().ReleaseKey(Key::Z);
  g.world.input().ReleaseKey(Key::Ctrl);
  g.runner->Step();
  EXPECT_EQ(EditorDesignText(), text);

  // Saved into the data folder's designs; the file reads as the same level, and the check passes.
  g.Do("ui:EditorSave");
  const std::filesystem::path saved = g.dataDir / "designs" / "LVL0.lvl";
  ASSERT_TRUE(std::filesystem::exists(saved)) << EditorStatus();
  LevelParseResult back = LoadLevelFile(saved);
  for (const ContentError& e : back.errors) ADD_FAILURE() << e.ToString();
  EXPECT_EQ(Storage::ReadFile(saved).value_or(""), text);
}

TEST(Editor, ThePanelWarnsOfAPieceThatChangesNothingAndShareGivesALink) {
  EditorGame g;
  ASSERT_TRUE(g.OpenEditor());
  g.Do("ui:EditorToolHouse;ui:EditorCell2_3;ui:EditorNeedEnergy;ui:EditorToolEnergy;ui:EditorCell2_1");
  g.Do("ui:EditorQueue0;ui:EditorQueue1;ui:EditorQueue1;ui:EditorToolRocks;ui:EditorCell4_0");
  ASSERT_TRUE(g.Answered([&] { return g.TextOf("SolverProblems").rfind("Design warnings:", 0) == 0; }))
      << g.TextOf("SolverProblems");
  EXPECT_NE(g.TextOf("SolverProblems").find("removing the rocks at (4,0) changes nothing"), std::string::npos)
      << g.TextOf("SolverProblems");
  // A comment on the rock's line says it is there on purpose: the warning goes. The editor keeps comments it did not
  // write only in files, so the level is opened from one.
  const std::filesystem::path file = g.dataDir / "rock.lvl";
  std::string text = EditorDesignText();
  const size_t rockLine = text.find("R.");
  ASSERT_NE(rockLine, std::string::npos) << text;
  text.insert(text.find('\n', rockLine), "  # design: the rock is scenery");
  ASSERT_TRUE(Storage::WriteFileAtomic(file, text));
  std::string error;
  ASSERT_TRUE(OpenEditorFile(file, &error)) << error;
  ASSERT_TRUE(g.Answered([&] { return g.TextOf("SolverProblems") == "No design warnings"; }))
      << g.TextOf("SolverProblems");

  // Share: the web build's address with the level in its fragment, which reads back as this very level.
  g.Do("ui:EditorShare");
  const std::string link = g.TextOf("EditorShareLink");
  EXPECT_EQ(link.rfind(LevelLink::SharePage(), 0), 0u) << link;
  LevelParseResult shared = LevelLink::Read(link);
  ASSERT_TRUE(shared.ok()) << link;
  LevelParseResult own = ParseLevel(EditorDesignText(), "x.lvl");
  ASSERT_TRUE(own.ok());
  EXPECT_TRUE(SameLevel(*shared.level, *own.level));
  // An edit makes the link stale: it goes.
  g.Do("ui:EditorToolStrawberry;ui:EditorCell0_3");
  EXPECT_EQ(g.TextOf("EditorShareLink"), "");
}

// The pictures of the README: a shipped level open in the editor with the solver's verdict and warnings, then the
// solver's panel three towers into its winning line.
TEST(Editor, Pictures) {
  EditorGame g;
  std::string error;
  ASSERT_TRUE(OpenEditorFile(std::filesystem::path(SF_SOURCE_DIR) / "levels" / "LVL72.lvl", &error)) << error;
  ASSERT_TRUE(g.OpenEditor());
  g.Do("ui:EditorToolWormBody;ui:EditorCell3_2");
  ASSERT_TRUE(g.Answered(
      [&] {
        return g.TextOf("SolverProblems").rfind("Reading", 0) != 0 &&
               g.TextOf("SolverVerdict").rfind("Winnable", 0) == 0;
      }))
      << g.TextOf("SolverVerdict") << g.TextOf("SolverProblems");
  g.Picture("editor.png");
  g.Do("ui:SolverShowLine;ui:SolverShowLine;ui:SolverShowLine");
  EXPECT_NE(g.TextOf("SolverLine").find("Tower 3 of 5"), std::string::npos) << g.TextOf("SolverLine");
  g.Picture("editor-solver.png");
}

TEST(Editor, TheMenuBarOpensIt) {
  EditorGame g;
  ASSERT_TRUE(g.Open("LVL3"));
  g.Do("ui:MenuTab");
  const std::filesystem::path shot = std::filesystem::temp_directory_path() / "sparkfield_editor_menu.png";
  std::string error;
  EXPECT_TRUE(g.SavePng(shot, &error)) << error;
  g.Do("ui:EditorButton");
  ASSERT_TRUE(g.InScene(scene::kEditor, 2));
  g.runner->Step(2);
  // The level's interface stays behind: no gate, no menu tab over the editor.
  EXPECT_FALSE(g.runner->VisibleElement("TowerButton"));
  EXPECT_FALSE(g.runner->VisibleElement("MenuTab"));
  EXPECT_TRUE(g.runner->VisibleElement("EditorCell0_0"));
  // A trial play of a design numbered otherwise, then the way back leads to the level the player was on.
  g.Do("ui:EditorToolHouse;ui:EditorCell2_3;ui:EditorToolEnergy;ui:EditorCell2_1;ui:EditorQueue0;ui:EditorLevelUp");
  g.Do("ui:EditorTestPlay");
  ASSERT_TRUE(g.InScene(scene::kEditorTrial));
  std::string why;
  ASSERT_TRUE(g.runner->WaitForLevel(&why)) << why;
  EXPECT_EQ(GameManager::instance->currentLvl, 1);
  g.world.input().PressKey(Key::Escape);
  g.runner->Step();
  g.world.input().ReleaseKey(Key::Escape);
  ASSERT_TRUE(g.InScene(scene::kEditor, 5));
  g.runner->Step(2);
  g.Do("ui:EditorBack");
  ASSERT_TRUE(g.InScene("LVL3", 5));
  ASSERT_TRUE(g.runner->WaitForLevel(&why)) << why;
  EXPECT_EQ(GameManager::instance->currentLvl, 3);
  EXPECT_TRUE(g.runner->VisibleElement("TowerButton"));
}

// A level of the game's picked from a trial play (the level select) plays as the game's own: its progress counts.
TEST(Editor, ATrialLeftForALevelOfTheGameIsOver) {
  EditorGame g;
  ASSERT_TRUE(g.OpenEditor());
  g.Do("ui:EditorToolHouse;ui:EditorCell2_3;ui:EditorToolEnergy;ui:EditorCell2_1;ui:EditorQueue0;ui:EditorTestPlay");
  ASSERT_TRUE(g.InScene(scene::kEditorTrial));
  EXPECT_TRUE(StudioLink::Trial());
  g.world.scenes().LoadScene("LVL0");
  ASSERT_TRUE(g.InScene("LVL0", 5));
  g.runner->Step(2);
  EXPECT_FALSE(StudioLink::Trial());
}

TEST(Editor, RefusesToSaveALevelTheGameWouldRefuse) {
  EditorGame g;
  ASSERT_TRUE(g.OpenEditor());
  // A final switch without its four stones is no level.
  g.Do("ui:EditorToolFinalSwitch;ui:EditorCell2_2;ui:EditorSave");
  EXPECT_EQ(EditorStatus().rfind("Not saved: ", 0), 0u) << EditorStatus();
  EXPECT_FALSE(std::filesystem::exists(g.dataDir / "designs"));
  EXPECT_EQ(g.TextOf("SolverVerdict"), "Not a level yet");
  EXPECT_NE(g.TextOf("SolverProblems").find("final switch"), std::string::npos) << g.TextOf("SolverProblems");
}

TEST(Editor, TheKeysMoveOverTheBoardAndPressWhatTheyReach) {
  EditorGame g;
  ASSERT_TRUE(g.OpenEditor());
  // The focus starts on the selected tile (2,1); right, up and Enter put the energy tool's field on (3,2).
  g.Do("key:right;key:up;key:enter");
  EXPECT_NE(EditorDesignText().find("  .. .. .. .+ ..\n"), std::string::npos) << EditorDesignText();
  // Backspace clears the focused tile again.
  g.Do("key:backspace");
  EXPECT_EQ(EditorDesignText().find('+'), std::string::npos) << EditorDesignText();
}

}  // namespace
}  // namespace sf::test
