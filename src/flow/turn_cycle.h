// TurnCycle: a placement becomes a turn, the listeners play it in their fixed order, the restart and gate locks keep
// the player out while effects play, and the next tower is handed out once the board has settled. It counts the board's
// versions (placements, undos and level preparations), which a hint is worked out for.
#pragma once

#include <vector>

#include "board/level_host.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace sf {

class EventTriggerProxy;
class GameManager;
class Node;
class Tile;

class TurnCycle {
 public:
  using TurnListener = LevelHost::TurnListener;

  explicit TurnCycle(GameManager& gm) : gm_(gm) {}

  // A tower landed on `tile` from `button`: the turn it starts, after the tower's cascade.
  void TowerBuild(EventTriggerProxy* button, Node* tower, Tile* tile);
  // Plays the turn of the session's turn id and moves the counter on; UndoTurn moves it back and plays the undo.
  void NextTurn();
  void UndoTurn();
  // The listeners in the order they play: by their order key, equal keys in the order they subscribed.
  static std::vector<TurnListener> SortDelegates(std::vector<TurnListener> listeners);

  // ---- locks ----
  // Keeps the restart control (and the gate) locked for at least `time` seconds.
  void setLockRestartFor(float time);
  // The restart or the gate lock is counting down.
  bool actionsLocked() const;
  float restartButtonLockTimer() const { return restartButtonLockTimer_; }
  // A placed tower's turn is waiting for its cascade to end.
  bool turnPending() const { return static_cast<bool>(pendingTurn_); }
  void CancelPendingTurn();

  // ---- the gate ----
  void UnlockNextTower(bool instant = false);
  void LockCurrentTower();
  void ReturnTower();

  // Counts placements, undos and level preparations.
  int boardVersion() const { return boardVersion_; }
  void BoardChanged() { ++boardVersion_; }

  // The first level's drag lesson (the hand), until the first tower is built.
  Node* dragLesson() const { return dragLesson_.get(); }
  void KeepDragLesson(Node* hand) { dragLesson_ = hand; }

  // A level is being prepared: no lock and no snapshot left to wait for.
  void LevelStarts();
  // Every frame: the locks count down, the turn's snapshot is taken when its time comes.
  void RunLockCountdowns();

 private:
  Routine NextTurnCoo(float delay);
  bool anyPlaceableTiles() const;

  GameManager& gm_;
  int boardVersion_ = 0;
  RoutineHandle pendingTurn_;
  float restartButtonLockTimer_ = 0;
  float timeToSave_ = 0;  // to the snapshot of a turn's outcome
  Ref<Node> dragLesson_;
};

}  // namespace sf
