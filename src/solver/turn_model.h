// TurnModel: the game's rules without time. A drop of the tower at the gate on a cell gives the board the turn settles
// into: the cascade and the mine chains it sets off, the bomb and the shift, creep and worms, the toggle rocks, the
// queue and the win. The order of things inside a turn is the order the game's timings give them (cascade, bomb at
// 0.5 s, shift at 0.9 s, the turn's listeners, the spent bomb at 1.5 s); the board's own rules are followed step by
// step, query by query, so that the settled state is the game's, and a test plays both side by side to keep it so.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "solver/board_state.h"
#include "solver/level_model.h"

namespace sf::solver {

// What the game keeps to take turns back, beyond the board: the towers placed, the creep's and the worms' records of
// every turn, and the manager's snapshots of the board's kinds and the houses' deliveries. A search that never takes
// a turn back does without it.
struct UndoMemory {
  struct Placement {
    int tile = 0;
    int kind = 0;
    int shiftedX = 0, shiftedY = 0;  // the slide it made
  };
  struct CreepTurn {
    std::vector<int> spawned;                  // tiles that got a new piece
    std::vector<std::pair<int, bool>> houses;  // houses overrun, with their creeped state before
  };
  std::vector<Placement> placed;
  std::vector<CreepTurn> creep;                       // by turn id
  std::vector<std::array<int8_t, kTiles>> kinds;      // after each turn; entry 0 is the start
  std::vector<std::array<HouseState, kMaxHouses>> houses;
  // Per worm piece: whether it has found its tile, the tiles it has stood on, and per turn id its steps (and, for a
  // head, the direction it preferred when the turn began).
  std::vector<uint8_t> pieceFound;
  std::vector<std::vector<int>> visited;
  std::vector<std::vector<int>> turnMoves;
  std::vector<std::vector<int>> turnMoveDir;
};

enum class DropResult {
  Played,   // the tower was built and its turn has run
  Refused,  // the tower flies back: the tile cannot take it, or its power would reach an enemy crystal
  Warp,     // the tile holds a warp gate: the game leaves the level
  NoTower,  // the gate is empty (the queue has run out, or the level is won)
};

class TurnModel {
 public:
  explicit TurnModel(const LevelModel& level) : level_(level) {}
  const LevelModel& level() const { return level_; }

  // The board once the level has started: the fields applied, the level's towers built, the houses started.
  BoardState Start(UndoMemory* memory = nullptr) const;
  // The kind of the tower at the gate, or -1.
  int NextKind(const BoardState& s) const;
  // The cell the tower at the gate flies to by itself on the auto-move level, wherever it is dropped (the cell its
  // target tile stands in now), or -1 when the player places it.
  int ForcedCell(const BoardState& s) const;
  // What a drop on a cell would do, without doing it. A tower with a forced cell goes there, whatever the cell.
  DropResult Check(const BoardState& s, int cell) const;
  // Drops the tower at the gate on a cell; on Played the state is the settled board after the turn.
  DropResult Drop(BoardState& s, int cell, UndoMemory* memory = nullptr) const;
  // A tap on the restart control: takes the last turn back as the game does (which is not always the board before
  // it: mines keep their links, a worm's start tile may lose its field). False when the game refuses it.
  bool Undo(BoardState& s, UndoMemory& memory) const;

 private:
  const LevelModel& level_;
};

}  // namespace sf::solver
