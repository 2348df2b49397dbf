// ModelGame: a level played on the turn model the way a player plays the game: drops, and taps and holds of the
// restart control that take turns back as the game does. The tests play it beside the full game.
#pragma once

#include "solver/turn_model.h"

namespace sf::solver {

class ModelGame {
 public:
  explicit ModelGame(const TurnModel& model) : model_(model), state_(model.Start(&memory_)) {}

  const BoardState& state() const { return state_; }
  const TurnModel& model() const { return model_; }

  DropResult Drop(int cell) { return model_.Drop(state_, cell, &memory_); }
  // A tap: the last turn taken back; false when the game refuses it.
  bool Undo() { return model_.Undo(state_, memory_); }
  // A hold: every turn taken back, the last first; the number taken back.
  int UndoAll() {
    int n = 0;
    while (model_.Undo(state_, memory_)) ++n;
    return n;
  }

 private:
  const TurnModel& model_;
  UndoMemory memory_;
  BoardState state_;
};

}  // namespace sf::solver
