// UndoHistory: a board and house snapshot after every turn; a tap on the restart control takes the last turn back, a
// hold (or a hard press, FullRestart) takes back every turn one after another. Every undone placement can be redone,
// last undone first, until a new placement is made. The snapshots and the redo list are the level session's.
#pragma once

#include "platform/routine.h"

namespace sf {

class GameManager;

class UndoHistory {
 public:
  explicit UndoHistory(GameManager& gm) : gm_(gm) {}

  // Takes the last turn back (the restart control's tap).
  void Restart();
  // Takes every turn back one after another; false when there was nothing to take back.
  bool RestartAll();
  // The restart control pressed and released: held long enough, every turn goes back.
  void checkHoldRestart();
  void checkUpRestart();
  bool restartDown() const { return restartDown_; }
  // A redo could start now: something was undone, the gate is open with that tower, nothing is carried and no lock
  // runs.
  bool CanRedo() const;
  // Places the last undone tower again on its tile through the gate and the placement controller, so it plays as a
  // new move; false (and nothing changes) when it cannot start now.
  bool Redo();
  // Redos that could not be made (the tile refused the tower, or the gate holds another), for whoever asked for one.
  int redosRefused() const { return redosRefused_; }

  // The board's and the houses' state now, as the snapshot of the turn just played.
  void SaveHistory();
  // Every frame: the hold on the restart control.
  void Update(float dt);

 private:
  void restartSingle();
  Routine restartCoo();

  GameManager& gm_;
  bool restartDown_ = false;
  float restartTouchTime_ = 0;  // how long the restart control has been held
  int redosRefused_ = 0;
};

}  // namespace sf
