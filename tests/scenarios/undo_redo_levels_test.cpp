// Undo and redo on shipped levels whose towers light mines or slide the board: what is taken back and brought again
// leaves the board as fresh play would.
#include <gtest/gtest.h>

#include "scenarios/run_level.h"

namespace sf {
namespace {

TEST(UndoRedoLevels, TakingBackAndRedoingLeavesTheBoardAsFreshPlayWould) {
  const struct {
    int level;
    const char* moves;
    bool won;
    int turnId;
    bool gateLocked;
    const char* why;
  } cases[] = {
      // The level's own tower lights a mine at start-up; the mine's energy is part of the board the first undo
      // returns to, so the level can still be won after it.
      {62, "2,1;undo;wait:0.5;0,0;0,2;2,1;4,0;1,2", true, 5, true, "the start-up mine's energy survives an undo"},
      // A redo pressed while the undone sliding tower flies back and the tiles slide home waits for them.
      {17, "2,0;3,0;undo;redo", false, 2, false, "the redo waits for the tower flying back"},
      // ... and for the column the slide moved to come home, before it aims at its tile.
      {70, "4,0;4,3;undo;redo", false, 2, false, "the redo waits for the slide taken back"},
      // Two undos while the first tower taken back is still on its way: the queue gives back those two, and the
      // gate stays shut after them (it once opened again when the second arrived, a fourth tower from three).
      {11, "2,1;2,0;2,2;undo;undo;2,0;2,2", false, 3, true, "two undos replay exactly two towers"},
      // On the level whose towers fly to their own tiles, an undo pressed while the tower is on its way waits for it
      // to land: it takes that turn back, and the redo brings it again.
      {57, "1,0;1,1;undo;redo", false, 2, false, "the undo waits for a tower flying to its own tile"},
  };
  for (const auto& c : cases) {
    int status = 0;
    const auto state = test::RunLevel(test::LevelFile(c.level), c.moves, &status);
    ASSERT_TRUE(state.is_object()) << c.level << ": " << c.why;
    EXPECT_EQ(status, 0) << c.level << ": " << c.why;
    EXPECT_EQ(state["won"].get<bool>(), c.won) << c.level << ": " << c.why;
    EXPECT_EQ(state["turnId"], c.turnId) << c.level << ": " << c.why;
    EXPECT_EQ(state["button"]["locked"].get<bool>(), c.gateLocked) << c.level << ": " << c.why;
  }
}

// Right after a bomb the hint reads the board as it will be once the bomb is spent, not with the bomb as a tower.
TEST(UndoRedoLevels, TheHintAfterABombReadsTheBoardWithTheBombSpent) {
  for (int level : {23, 45}) {
    int status = 0;
    const auto state = test::RunLevel(test::LevelFile(level), "3,0;2,2;key:h", &status);
    ASSERT_TRUE(state.is_object()) << level;
    std::string hint;
    for (const auto& line : state["log"])
      if (const std::string l = line.get<std::string>(); l.find("Hint: ") != std::string::npos) hint = l;
    EXPECT_EQ(hint.find("no win"), std::string::npos) << level << ": " << hint;
    EXPECT_NE(hint, "") << level;
  }
}

}  // namespace
}  // namespace sf
