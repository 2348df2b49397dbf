// Redo: an undone placement is made again through the gate and the placement controller, so the board ends as the
// original move left it (shifts and bombs included); undo-all is redone step by step; a new placement ends the redo
// list; and the save file never hears of either.
#include "flow/play_fixture.h"

namespace sf::test {
namespace {

class Redo : public PlayFixture {
 protected:
  // A horizontal tower that powers and slides row 1, a bomb that clears the rocks either side of (2,2), an arc, and a
  // house that counts what reaches it.
  void ShiftAndBombLevel() {
    AddLevel({4, "ShiftAndBomb", {3, 5, 0, 0}, false, false, false, [](PlayFixture& f) {
                f.AddField(0, 1, 1);
                f.AddField(4, 1, -1);
                f.AddField(2, 2, 1);
                f.AddChild(1, 2, "rocks", "Blocker");
                f.AddChild(3, 2, "rocks", "Blocker");
                f.AddField(1, 3, 1);
                f.AddField(3, 0, 1);
                f.AddHouse(2, 3, {1, 1, 1, 1});
              }});
    Play("LVL4");
  }
  static constexpr const char* kMoves[] = {"0,1", "2,2", "1,3"};

  // Everything a move leaves on the board: which tile stands in each cell, its kind and what can be built, the
  // pieces on it that are in play, the houses' resources and the turn counter.
  std::string State() {
    std::string out = "turn " + std::to_string(gm()->session().turnId()) + " placed " +
                      std::to_string(gm()->session().buildTowers().size());
    for (int y = 3; y >= 0; --y)
      for (int x = 0; x < 5; ++x) {
        Tile* t = board->GetTileAt(x, y, false);
        out += "\n(" + std::to_string(x) + "," + std::to_string(y) + ") tile from (" + std::to_string(t->startX) +
               "," + std::to_string(t->startY) + ") power " + std::to_string(t->powerLvl) +
               (t->IsBlocked() ? " blocked" : "") + (t->CanBuild() ? " buildable" : "");
        for (Node* c : t->node()->children())
          if (c->activeSelf() && !c->destroyed() && (c->CompareTag("Blocker") || c->CompareTag("Tower") ||
                                                     c->CompareTag("House") || c->CompareTag("EnergyField") ||
                                                     c->CompareTag("WaterField")))
            out += " " + c->tag();
      }
    for (const Ref<Node>& h : gm()->session().houses()) {
      out += "\nhouse";
      for (int r : h->GetComponent<HouseScript>()->currentResources) out += " " + std::to_string(r);
    }
    return out;
  }
  // Settles, then waits out the rocks' toggle and the bombs' fuses so the state is final.
  std::string Settled() {
    Settle();
    Run(2);
    Settle();
    return State();
  }
  std::map<std::string, std::string> SaveFolder() const {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dataDir))
      if (e.is_regular_file()) files[e.path().string()] = Storage::ReadFile(e.path()).value_or("");
    return files;
  }
};

TEST_F(Redo, ARedoAfterAnUndoEndsAsTheMoveDidOnABoardWithAShiftAndABomb) {
  ShiftAndBombLevel();
  Do(kMoves[0]);
  Settled();
  Do(kMoves[1]);
  const std::string afterBomb = Settled();
  ASSERT_NE(afterBomb.find("(1,2) tile from (1,2) power 0\n"), std::string::npos) << "the bomb cleared the rocks";
  const auto saved = SaveFolder();

  Do("undo");
  const std::string undone = Settled();
  ASSERT_NE(undone, afterBomb);
  const size_t mark = Mark();
  Do("redo");
  EXPECT_EQ(Settled(), afterBomb);
  // The way a player's move goes: the gate's press, the controller's drop, the landing and the turn.
  const auto lines = LinesSince(mark);
  for (const char* step : {"picked  tower tower_bomb", "PlaceOrReturnTower", "Placed tower", "Next turn 1"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), step), lines.end()) << step;
  EXPECT_TRUE(gm()->session().redoTowers().empty());
  EXPECT_EQ(SaveFolder(), saved) << "undo and redo are not progress";
}

TEST_F(Redo, UndoAllIsRedoneStepByStep) {
  ShiftAndBombLevel();
  std::vector<std::string> after;
  after.push_back(Settled());
  for (const char* move : kMoves) {
    Do(move);
    after.push_back(Settled());
  }
  Do("undoall");
  EXPECT_EQ(Settled(), after[0]);
  ASSERT_EQ(gm()->session().redoTowers().size(), 3u);
  for (size_t i = 1; i < after.size(); ++i) {
    Do("redo");
    EXPECT_EQ(Settled(), after[i]) << "redo " << i;
  }
  std::string error;
  EXPECT_FALSE(runner.Perform(*ParseRunActions("redo", &error)->begin(), &error));
  EXPECT_EQ(error, "there is nothing to redo");
}

TEST_F(Redo, ANewPlacementEndsTheRedoList) {
  ShiftAndBombLevel();
  Do(kMoves[0]);
  Do(kMoves[1]);
  Settled();
  Do("undo;undo");
  Settled();
  ASSERT_EQ(gm()->session().redoTowers().size(), 2u);
  Do("4,1");  // the first tower again, on the water this time
  const std::string moved = Settled();
  EXPECT_TRUE(gm()->session().redoTowers().empty());
  // Ctrl+Y has nothing left to bring back.
  world.input().PressKey(Key::Ctrl);
  world.input().PressKey(Key::Y);
  Frames(1);
  world.input().ReleaseKey(Key::Y);
  world.input().ReleaseKey(Key::Ctrl);
  EXPECT_EQ(Settled(), moved);
}

}  // namespace
}  // namespace sf::test
