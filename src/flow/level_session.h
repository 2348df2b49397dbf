// LevelSession: what one visit to a scene holds, made fresh each time the manager prepares a scene: the board being
// played and its houses, the turn counter, the towers placed and the undone ones waiting to be redone, the undo
// snapshots, the gate's unlocks, the win under way, and what the level gave (its strawberry, warp and egg). The turn
// cycle and the undo history change it through the few calls below; everyone else reads it.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "board/tileset.h"
#include "platform/object.h"

namespace sf {

class EventTriggerProxy;
class Node;
class Tile;
class Tileset;

class LevelSession {
 public:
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

  // ---- the board ----
  // The level's board and its houses, found when the level is prepared; `prepared` from then until the win moves on.
  const Ref<Tileset>& tileset() const { return tileset_; }
  const std::vector<Ref<Node>>& houses() const { return houses_; }
  bool prepared() const { return prepared_; }
  void UseBoard(Tileset* board) { tileset_ = board; }
  void UseHouses(std::vector<Ref<Node>> houses) { houses_ = std::move(houses); }
  void SetPrepared(bool prepared) { prepared_ = prepared; }

  // ---- turns ----
  int turnId() const { return turnId_; }
  void AdvanceTurn() { ++turnId_; }
  void StepTurnBack() { --turnId_; }
  // The placements of the level so far, the first first.
  const std::vector<ButtonTowerPair>& buildTowers() const { return buildTowers_; }
  void AddPlacement(ButtonTowerPair placed) { buildTowers_.push_back(std::move(placed)); }
  ButtonTowerPair TakeLastPlacement() {
    ButtonTowerPair last = buildTowers_.back();
    buildTowers_.pop_back();
    return last;
  }
  // Towers handed out by the gate so far (at most six).
  int firstLockedButton() const { return firstLockedButton_; }
  void HandOutTower() { firstLockedButton_ = firstLockedButton_ + 1 < 6 ? firstLockedButton_ + 1 : 6; }
  void TakeBackTower() { --firstLockedButton_; }
  // The gate's lock: it opens again when this has counted down.
  float buildTowerButtonLockTime() const { return buildTowerButtonLockTime_; }
  void LockGateFor(float time) {
    if (time > buildTowerButtonLockTime_) buildTowerButtonLockTime_ = time;
  }
  void AddGateLock(float time) { buildTowerButtonLockTime_ += time; }
  void CountDownGateLock(float step) {
    if (buildTowerButtonLockTime_ > 0) buildTowerButtonLockTime_ -= step;
  }
  // The level is won: the white fade has begun.
  bool tintShown() const { return tintShown_; }
  void BeginWin() { tintShown_ = true; }

  // ---- undo and redo ----
  const std::vector<BoardSnapshot>& backHistory() const { return backHistory_; }
  const std::vector<HouseSnapshot>& houseHistory() const { return houseHistory_; }
  void AddSnapshot(const BoardSnapshot& board, HouseSnapshot houses) {
    backHistory_.push_back(board);
    houseHistory_.push_back(std::move(houses));
  }
  void DropLastBoard() {
    if (!backHistory_.empty()) backHistory_.pop_back();
  }
  void DropLastHouses() {
    if (!houseHistory_.empty()) houseHistory_.pop_back();
  }
  // The board as it started is the first snapshot.
  bool savedOriginal() const { return savedOriginal_; }
  void MarkOriginalSaved() { savedOriginal_ = true; }
  // The undone placements, the one to redo first last.
  const std::vector<RedoStep>& redoTowers() const { return redoTowers_; }
  void AddRedo(RedoStep step) { redoTowers_.push_back(std::move(step)); }
  RedoStep TakeRedo() {
    RedoStep step = redoTowers_.back();
    redoTowers_.pop_back();
    return step;
  }
  void ForgetRedos() { redoTowers_.clear(); }
  // A restart-all routine is taking the towers back.
  bool restartingAll() const { return restartingAll_; }
  void SetRestartingAll(bool on) { restartingAll_ = on; }
  // The tower landing now is a redo, which keeps the rest of the redo list.
  bool redoing() const { return redoing_; }
  void SetRedoing(bool on) { redoing_ = on; }
  // Whether the landing tower was a redo; the mark is gone afterwards.
  bool TakeRedoing() { return std::exchange(redoing_, false); }

  // ---- finds ----
  int strawberryGot() const { return strawberryGot_; }
  int warpGot() const { return warpGot_; }
  int easterGot() const { return easterGot_; }
  void FoundStrawberry() { strawberryGot_ = 1; }
  void FoundWarp() { warpGot_ = 1; }
  void FoundEaster() { easterGot_ = 1; }

  // A scene without a board (an ending) keeps the record of the level before it: its snapshots and its finds.
  void KeepRecordOf(LevelSession& before) {
    backHistory_ = std::move(before.backHistory_);
    houseHistory_ = std::move(before.houseHistory_);
    savedOriginal_ = before.savedOriginal_;
    strawberryGot_ = before.strawberryGot_;
    warpGot_ = before.warpGot_;
    easterGot_ = before.easterGot_;
  }
  // A scene outside play (an ending, the editor) prepares no board: the last board's record stays as it was.
  void KeepBoardOf(const LevelSession& before) {
    tileset_ = before.tileset_;
    houses_ = before.houses_;
    prepared_ = before.prepared_;
  }

 private:
  Ref<Tileset> tileset_;
  std::vector<Ref<Node>> houses_;
  bool prepared_ = false;

  int turnId_ = 0;
  std::vector<ButtonTowerPair> buildTowers_;
  int firstLockedButton_ = 0;
  float buildTowerButtonLockTime_ = 0;
  bool tintShown_ = false;

  std::vector<BoardSnapshot> backHistory_;
  std::vector<HouseSnapshot> houseHistory_;
  bool savedOriginal_ = false;
  std::vector<RedoStep> redoTowers_;
  bool restartingAll_ = false;
  bool redoing_ = false;

  int strawberryGot_ = 0, warpGot_ = 0, easterGot_ = 0;
};

}  // namespace sf
