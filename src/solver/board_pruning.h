// BoardPruning: what lets a search skip boards without changing any answer. Boards that differ only in what no later
// turn reads share one key (the worms' claims of the turn that has passed, a lit house's deliveries, deliveries past
// what a house still needs), and a board from which no win can come in the towers left is known lost before a
// single drop: a house smothered by creep, a house that needs a kind of power no tile holds any more, a house that
// needs more deliveries than the towers left can bring.
#pragma once

#include <array>
#include <cstdint>

#include "solver/board_state.h"
#include "solver/board_table.h"
#include "solver/level_model.h"

namespace sf::solver {

class BoardPruning {
 public:
  explicit BoardPruning(const LevelModel& level);

  // The board's key in a search's table: equal for boards whose every later turn plays alike.
  PackedKey Key(const BoardState& s) const;
  // No line of at most `towers` more drops (fewer when the queue runs out first) wins from this board.
  bool CannotWin(const BoardState& s, int towers) const;

 private:
  struct Needs {
    uint8_t energy = 0, water = 0, any = 0;  // by kind for a house with markers; `any` for one that takes any kind
  };
  Needs Open(size_t house, const HouseState& hs) const;
  int TowersLeft(const BoardState& s, int towers) const;

  const LevelModel& level_;
  std::array<Needs, kMaxHouses> required_{};
};

}  // namespace sf::solver
