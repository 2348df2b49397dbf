#include "flow/undo_history.h"

#include <string>
#include <vector>

#include "audio/sounds.h"
#include "board/house_script.h"
#include "board/lvl_settings.h"
#include "board/tile.h"
#include "board/tileset.h"
#include "board/tower_script.h"
#include "flow/game_manager.h"
#include "placement/event_trigger_proxy.h"
#include "placement/tower_spawner_pro.h"
#include "platform/debug.h"
#include "platform/node.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace sf {

namespace {
HouseScript* HouseOf(const Ref<Node>& n) { return n ? n->GetComponent<HouseScript>() : nullptr; }
}  // namespace

void UndoHistory::SaveHistory() {
  LevelSession& session = gm_.session();
  Debug::Log("SaveHistory " + std::to_string(session.backHistory().size()));
  LevelSession::BoardSnapshot board{};
  if (Tileset* t = session.tileset().get())
    for (size_t r = 0; r < 4 && r < t->tiles.size(); ++r)
      for (size_t c = 0; c < 5 && c < t->tiles[r].row.size(); ++c)
        if (Node* n = t->tiles[r].row[c].get())
          if (Tile* tile = n->GetComponent<Tile>()) board[r][c] = tile->powerLvl;
  LevelSession::HouseSnapshot snapshot;
  for (const Ref<Node>& h : session.houses()) {
    HouseScript* house = HouseOf(h);
    snapshot.push_back(house ? house->currentResources : std::vector<int>{});
  }
  session.AddSnapshot(board, std::move(snapshot));
}

void UndoHistory::Update(float dt) {
  if (restartDown_) {
    restartTouchTime_ += dt;
    if (restartTouchTime_ > 0.2f) {
      RestartAll();
      restartDown_ = false;
    }
  } else {
    restartTouchTime_ = 0;
  }
}

void UndoHistory::Restart() {
  const LVLsettings* lvl = gm_.lvlmanager.get();
  if (!gm_.canDoActions || gm_.turns().restartButtonLockTimer() > 0 || (lvl && lvl->creepInterface)) return;
  Sounds::PlayButtonClick();
  restartSingle();
}

void UndoHistory::restartSingle() {
  LevelSession& session = gm_.session();
  TurnCycle& turns = gm_.turns();
  TowerSpawnerPro* spawner = gm_.towerspawner.get();
  if (spawner) spawner->ReturnTower();
  if (session.buildTowers().empty()) {
    turns.ReturnTower();
    return;
  }
  turns.BoardChanged();
  session.AddGateLock(0.22f);
  if (Tileset* t = session.tileset().get()) t->ToggleRocks(1.0f / 15);
  turns.CancelPendingTurn();
  turns.UndoTurn();
  turns.LockCurrentTower();
  const LevelSession::ButtonTowerPair last = session.TakeLastPlacement();
  if (Node* tower = last.tower.get())
    if (TowerScript* ts = tower->GetComponent<TowerScript>(); ts && ts->getTile())
      session.AddRedo({ts->getTile(), ts->id});
  if (spawner) spawner->ReturnTower(last.button.get(), last.tower.get());
  session.TakeBackTower();

  // The board comes from the snapshot that is last after the removal, the houses from the one before the last
  // before the removal: both describe the board after the previous turn.
  session.DropLastBoard();
  Debug::Log("UndoHistory " + std::to_string(session.backHistory().size()));
  if (Tileset* t = session.tileset().get(); t && !session.backHistory().empty()) {
    const LevelSession::BoardSnapshot& board = session.backHistory().back();
    for (size_t r = 0; r < 4 && r < t->tiles.size(); ++r)
      for (size_t c = 0; c < 5 && c < t->tiles[r].row.size(); ++c)
        if (Node* n = t->tiles[r].row[c].get())
          if (Tile* tile = n->GetComponent<Tile>()) tile->PowerChange(nullptr, board[r][c], true);
  }
  const auto& houseHistory = session.houseHistory();
  if (houseHistory.size() >= 2) {
    const LevelSession::HouseSnapshot& snapshot = houseHistory[houseHistory.size() - 2];
    const std::vector<Ref<Node>>& houses = session.houses();
    for (size_t i = 0; i < houses.size(); ++i) {
      HouseScript* house = HouseOf(houses[i]);
      if (!house || i >= snapshot.size()) continue;
      house->currentResources = snapshot[i];
      house->UpdateResources(0);
    }
  }
  session.DropLastHouses();
  if (session.buildTowers().empty())
    if (Button* b = gm_.parts().restartButton.get()) b->interactable = false;
}

bool UndoHistory::RestartAll() {
  const LVLsettings* lvl = gm_.lvlmanager.get();
  if (!gm_.canDoActions || gm_.turns().restartButtonLockTimer() > 0 || (lvl && lvl->creepInterface)) return false;
  // An undo raises no restart lock, so a hard press held over several frames would start a second routine beside
  // the running one; the running one already takes every tower back.
  if (gm_.session().restartingAll()) return false;
  const size_t placed = gm_.session().buildTowers().size();
  bool returned = false;
  if (TowerSpawnerPro* spawner = gm_.towerspawner.get()) returned = spawner->ReturnTower();
  if (placed == 0) return returned;
  gm_.StartRoutine(restartCoo());
  if (Button* b = gm_.parts().restartButton.get()) b->interactable = false;
  return true;
}

Routine UndoHistory::restartCoo() {
  gm_.session().SetRestartingAll(true);
  while (!gm_.session().buildTowers().empty()) {
    restartSingle();
    co_await Wait(0.1f);
  }
  co_await NextFrame();
  gm_.session().SetRestartingAll(false);
}

void UndoHistory::checkHoldRestart() {
  Button* b = gm_.parts().restartButton.get();
  if (!restartDown_ && b && b->interactable) restartDown_ = true;
}

void UndoHistory::checkUpRestart() { restartDown_ = false; }

bool UndoHistory::CanRedo() const {
  const LevelSession& session = gm_.session();
  if (!gm_.canDoActions || session.redoTowers().empty() || session.redoing() || session.restartingAll()) return false;
  const TurnCycle& turns = gm_.turns();
  if (turns.restartButtonLockTimer() > 0 || session.buildTowerButtonLockTime() > 0 || turns.turnPending())
    return false;
  const EventTriggerProxy* gate = gm_.towerButton.get();
  const TowerSpawnerPro* spawner = gm_.towerspawner.get();
  if (!gate || !spawner || gate->locked || gate->towerPrefab.empty() || gate->drag || gate->drop) return false;
  // The undone tower still on its way back: the redo waits for it, as a press on the gate would.
  if (spawner->TowersFlyingBack()) return false;
  // A slide taken back moves the row or the column of the redo's tile home over a moment; the tower is aimed at its
  // tile once they are all there.
  const Tileset* tileset = session.tileset().get();
  if (const Tile* to = session.redoTowers().back().tile.get(); to && tileset)
    for (const auto& row : tileset->tiles)
      for (const Ref<Node>& n : row.row)
        if (const Tile* t = n ? n->GetComponent<Tile>() : nullptr;
            t && (t->x == to->x || t->y == to->y) && gm_.world().tweens().IsTweening(t->node()->id()))
          return false;
  const Button* control = gate->control();
  return control && control->interactable && spawner->draggedTowerPrefab.empty() && !spawner->draggedTowerInstance;
}

bool UndoHistory::Redo() {
  if (!CanRedo()) return false;
  LevelSession& session = gm_.session();
  EventTriggerProxy* gate = gm_.towerButton.get();
  TowerSpawnerPro* spawner = gm_.towerspawner.get();
  const LevelSession::RedoStep step = session.redoTowers().back();
  Tile* tile = step.tile.get();
  if (!tile || spawner->KindOf(gate->towerPrefab) != step.kind) {
    // The gate holds another tower than the one undone: the list no longer matches the game, so none of it stands.
    Debug::LogWarning("Nothing to redo: the gate holds another tower");
    session.ForgetRedos();
    ++redosRefused_;
    return false;
  }
  Debug::Log("Redo tower " + std::to_string(step.kind) + " on x=" + std::to_string(tile->x) + ", y=" +
             std::to_string(tile->y));
  session.TakeRedo();
  session.SetRedoing(true);
  // The same road as a player's move: a press on the gate picks the tower, the drop lands it on the tile.
  spawner->SteerTo(tile->node()->position());
  gate->KeyPress();
  if (spawner->draggedTowerOwner.get() != gate) {
    spawner->StopSteering();
    gate->CancelDrag();
  } else if (spawner->autoMove || gate->Drop()) {
    return true;  // TowerBuild ends the redo when the tower lands
  }
  // Not picked, or the tile refused the tower (it flies back): the step stays to be redone.
  Debug::LogWarning("Redo refused: tower " + std::to_string(step.kind) + " could not be placed on x=" +
                    std::to_string(tile->x) + ", y=" + std::to_string(tile->y));
  session.SetRedoing(false);
  session.AddRedo(step);
  ++redosRefused_;
  return false;
}

}  // namespace sf
