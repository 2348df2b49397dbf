// LevelDesign: a level being made in the editor. It holds the level as a LevelDescription and changes it one edit
// at a time (a tool on a cell, a value of a piece, the queue, the settings), each edit undoable; it writes the level
// as text (an edit of the file it was opened from, when there is one) and checks it the way the game reads it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/level_description.h"
#include "content/level_parser.h"

namespace sf {

// What a tap on a board cell does: put a piece there, switch a field or the hidden state, or clear the tile.
enum class DesignTool {
  Energy,
  Water,
  House,
  WarpSwitch,
  Mine,
  Rocks,
  ToggleRocks,
  Crystal,
  Creep,
  WormHead,
  WormBody,
  Strawberry,
  WarpGate,
  Stone,
  FinalSwitch,
  Tower,
  Hidden,
  Erase,
};
inline constexpr int kDesignToolCount = 18;
// "Energy", "WormHead", ...: the tool's part of its control's name.
const char* DesignToolName(DesignTool tool);

class LevelDesign {
 public:
  // An empty board: level 0, no queue.
  LevelDesign();
  // A level read from `text` (the file's own words, kept where the level does not change).
  LevelDesign(LevelDescription level, std::string text);

  const LevelDescription& level() const { return level_; }
  // Counts the edits (undo and redo too): what the solver's verdict was worked out for.
  int version() const { return version_; }
  // Why the last edit did nothing, for the status line ("a worm segment goes next to the tail of a worm").
  const std::string& note() const { return note_; }

  // The tool on a cell; false when it changes nothing.
  bool Apply(DesignTool tool, level::Cell cell);
  // The value of the cell's first piece, one step on: a house's needs, a mine's pattern, a tower's kind, a toggle
  // rock's start, a worm's moves, a gate's zone, a stone's place in the final row.
  bool CycleValue(level::Cell cell);
  // A worm head's order among the worms; a warp switch's zone.
  bool CycleOrder(level::Cell cell);
  // A house's size (-1 to 3), its needs one more or none, its creep at the start.
  bool CycleSize(level::Cell cell);
  bool AddNeed(level::Cell cell, int kind);
  bool ClearNeeds(level::Cell cell);
  bool ToggleHouseCreep(level::Cell cell);

  // The queue's place `place` (0 to 4) takes the next tower kind (empty, arc, up, ... bomb, empty).
  bool CycleQueue(int place);
  // Swaps the place with its neighbour `by` (-1 or 1) away, tower and auto-move target together.
  bool MoveQueue(int place, int by);
  // Takes the place out; the later ones move up.
  bool RemoveQueue(int place);
  // The place's tower flies to `cell` by itself, or no longer does when that is its target already.
  bool ToggleAutoMove(int place, level::Cell cell);
  bool ToggleLoopTowers();
  bool ToggleEdgeLoop();
  bool ToggleCreepInterface();
  bool SetLevelNumber(int number);
  bool SetName(std::string name);

  bool Undo();
  bool Redo();
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }

  // The level as level-file text.
  std::string Text() const;
  // The text read as the game reads it, under `file`'s name: the level, or what is wrong with it.
  LevelParseResult Check(const std::string& file = "design.lvl") const;
  // After a save: the text written is the file's words from now on.
  void Saved(std::string text);

 private:
  template <class Change>
  bool Edit(Change&& change);
  level::Tile& TileAt(level::Cell cell);

  LevelDescription level_;
  std::optional<LevelDescription> original_;  // as the file said it, with the file's text
  std::string originalText_;
  std::vector<LevelDescription> undo_, redo_;
  int version_ = 0;
  std::string note_;
};

}  // namespace sf
