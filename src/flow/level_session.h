// LevelSession: what one visit to a scene holds, made fresh each time the manager prepares a scene: the turn
// counter, the towers placed and the undone ones waiting to be redone, the undo snapshots, the gate's unlocks, the
// win under way, and what the level gave (its strawberry, warp and egg).
#pragma once

#include <array>
#include <vector>

#include "platform/object.h"

namespace sf {

class EventTriggerProxy;
class Node;
class Tile;

struct LevelSession {
  // One placement: the gate button that handed the tower out, and the tower placed.
  struct ButtonTowerPair {
    Ref<EventTriggerProxy> button;
    Ref<Node> tower;
  };
  // One undone placement: the tile its tower stood on and the tower's kind. The last one undone is redone first.
  struct RedoStep {
    Ref<Tile> tile;
    int kind = -1;
  };
  using BoardSnapshot = std::array<std::array<int, 5>, 4>;
  using HouseSnapshot = std::vector<std::vector<int>>;

  // ---- turns ----
  int turnId = 0;
  std::vector<ButtonTowerPair> buildTowers;
  int firstLockedButton = 0;  // towers handed out by the gate so far
  float buildTowerButtonLockTime = 0;
  bool tintShown = false;  // the level is won: the white fade has begun

  // ---- undo and redo ----
  std::vector<BoardSnapshot> backHistory;
  std::vector<HouseSnapshot> houseHistory;
  bool savedOriginal = false;  // the board as it started is the first snapshot
  std::vector<RedoStep> redoTowers;
  bool restartingAll = false;  // a restart-all routine is taking the towers back
  bool redoing = false;        // the tower landing now is a redo, which keeps the rest of the redo list

  // ---- finds ----
  int strawberryGot = 0, warpGot = 0, easterGot = 0;

  // A scene without a board (an ending) keeps the record of the level before it: its snapshots and its finds.
  void KeepRecordOf(LevelSession& before) {
    backHistory = std::move(before.backHistory);
    houseHistory = std::move(before.houseHistory);
    savedOriginal = before.savedOriginal;
    strawberryGot = before.strawberryGot;
    warpGot = before.warpGot;
    easterGot = before.easterGot;
  }
};

}  // namespace sf
