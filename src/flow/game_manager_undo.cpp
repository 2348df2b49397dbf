// The undo history of GameManager: a board and house snapshot after every turn; a tap on the restart control takes
// the last turn back, a hold (or a hard press, FullRestart) takes back every turn one after another. Every undone
// placement can be redone, last undone first, until a new placement is made.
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
#include "platform/ui.h"
#include "platform/world.h"

namespace sf {

namespace {
HouseScript* HouseOf(const Ref<Node>& n) { return n ? n->GetComponent<HouseScript>() : nullptr; }
}  // namespace

void GameManager::SaveHistory() {
  Debug::Log("SaveHistory " + std::to_string(session_.backHistory.size()));
  BoardSnapshot board{};
  if (Tileset* t = tileset.get())
    for (size_t r = 0; r < 4 && r < t->tiles.size(); ++r)
      for (size_t c = 0; c < 5 && c < t->tiles[r].row.size(); ++c)
        if (Node* n = t->tiles[r].row[c].get())
          if (Tile* tile = n->GetComponent<Tile>()) board[r][c] = tile->powerLvl;
  session_.backHistory.push_back(board);
  HouseSnapshot snapshot;
  for (const Ref<Node>& h : houses) {
    HouseScript* house = HouseOf(h);
    snapshot.push_back(house ? house->currentResources : std::vector<int>{});
  }
  session_.houseHistory.push_back(std::move(snapshot));
}

void GameManager::Restart() {
  LVLsettings* lvl = lvlmanager.get();
  if (!canDoActions || restartButtonLockTimer > 0 || (lvl && lvl->creepInterface)) return;
  Sounds::PlayButtonClick();
  restartSingle();
}

void GameManager::restartSingle() {
  if (TowerSpawnerPro* spawner = towerspawner.get()) spawner->ReturnTower();
  if (session_.buildTowers.empty()) {
    ReturnTower();
    return;
  }
  ++boardVersion;
  session_.buildTowerButtonLockTime += 0.22f;
  if (Tileset* t = tileset.get()) t->ToggleRocks(1.0f / 15);
  if (pendingTurn) {
    StopRoutine(pendingTurn);
    pendingTurn = {};
  }
  UndoTurn();
  LockCurrentTower();
  const ButtonTowerPair last = session_.buildTowers.back();
  session_.buildTowers.pop_back();
  if (Node* tower = last.tower.get())
    if (TowerScript* ts = tower->GetComponent<TowerScript>(); ts && ts->getTile())
      session_.redoTowers.push_back({ts->getTile(), ts->id});
  if (TowerSpawnerPro* spawner = towerspawner.get()) spawner->ReturnTower(last.button.get(), last.tower.get());
  session_.firstLockedButton -= 1;

  // The board comes from the snapshot that is last after the removal, the houses from the one before the last
  // before the removal: both describe the board after the previous turn.
  if (!session_.backHistory.empty()) session_.backHistory.pop_back();
  Debug::Log("UndoHistory " + std::to_string(session_.backHistory.size()));
  if (Tileset* t = tileset.get(); t && !session_.backHistory.empty()) {
    const BoardSnapshot& board = session_.backHistory.back();
    for (size_t r = 0; r < 4 && r < t->tiles.size(); ++r)
      for (size_t c = 0; c < 5 && c < t->tiles[r].row.size(); ++c)
        if (Node* n = t->tiles[r].row[c].get())
          if (Tile* tile = n->GetComponent<Tile>()) tile->PowerChange(nullptr, board[r][c], true);
  }
  if (session_.houseHistory.size() >= 2) {
    const HouseSnapshot& snapshot = session_.houseHistory[session_.houseHistory.size() - 2];
    for (size_t i = 0; i < houses.size(); ++i) {
      HouseScript* house = HouseOf(houses[i]);
      if (!house || i >= snapshot.size()) continue;
      house->currentResources = snapshot[i];
      house->UpdateResources(0);
    }
  }
  if (!session_.houseHistory.empty()) session_.houseHistory.pop_back();
  if (session_.buildTowers.empty())
    if (Button* b = restartButton.get()) b->interactable = false;
}

bool GameManager::RestartAll() {
  LVLsettings* lvl = lvlmanager.get();
  if (!canDoActions || restartButtonLockTimer > 0 || (lvl && lvl->creepInterface)) return false;
  // An undo raises no restart lock, so a hard press held over several frames would start a second routine beside
  // the running one; the running one already takes every tower back.
  if (session_.restartingAll) return false;
  const size_t placed = session_.buildTowers.size();
  bool returned = false;
  if (TowerSpawnerPro* spawner = towerspawner.get()) returned = spawner->ReturnTower();
  if (placed == 0) return returned;
  StartRoutine(restartCoo());
  if (Button* b = restartButton.get()) b->interactable = false;
  return true;
}

Routine GameManager::restartCoo() {
  session_.restartingAll = true;
  while (!session_.buildTowers.empty()) {
    restartSingle();
    co_await Wait(0.1f);
  }
  co_await NextFrame();
  session_.restartingAll = false;
}

void GameManager::checkHoldRestart() {
  Button* b = restartButton.get();
  if (!restartDown && b && b->interactable) restartDown = true;
}

void GameManager::checkUpRestart() { restartDown = false; }

bool GameManager::CanRedo() const {
  if (!canDoActions || session_.redoTowers.empty() || session_.redoing || session_.restartingAll) return false;
  if (restartButtonLockTimer > 0 || session_.buildTowerButtonLockTime > 0 || pendingTurn) return false;
  const EventTriggerProxy* gate = towerButton.get();
  const TowerSpawnerPro* spawner = towerspawner.get();
  if (!gate || !spawner || gate->locked || gate->towerPrefab.empty() || gate->drag || gate->drop) return false;
  // The undone tower still on its way back: the redo waits for it, as a press on the gate would.
  if (spawner->TowersFlyingBack()) return false;
  // A slide taken back moves the row or the column of the redo's tile home over a moment; the tower is aimed at its
  // tile once they are all there.
  if (const Tile* to = session_.redoTowers.back().tile.get(); to && tileset)
    for (const auto& row : tileset->tiles)
      for (const Ref<Node>& n : row.row)
        if (const Tile* t = n ? n->GetComponent<Tile>() : nullptr;
            t && (t->x == to->x || t->y == to->y) && world().tweens().IsTweening(t->node()->id()))
          return false;
  const Button* control = gate->control();
  return control && control->interactable && spawner->draggedTowerPrefab.empty() && !spawner->draggedTowerInstance;
}

bool GameManager::Redo() {
  if (!CanRedo()) return false;
  EventTriggerProxy* gate = towerButton.get();
  TowerSpawnerPro* spawner = towerspawner.get();
  const RedoStep step = session_.redoTowers.back();
  Tile* tile = step.tile.get();
  if (!tile || spawner->KindOf(gate->towerPrefab) != step.kind) {
    // The gate holds another tower than the one undone: the list no longer matches the game, so none of it stands.
    Debug::LogWarning("Nothing to redo: the gate holds another tower");
    session_.redoTowers.clear();
    ++redosRefused;
    return false;
  }
  Debug::Log("Redo tower " + std::to_string(step.kind) + " on x=" + std::to_string(tile->x) + ", y=" +
             std::to_string(tile->y));
  session_.redoTowers.pop_back();
  session_.redoing = true;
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
  session_.redoing = false;
  session_.redoTowers.push_back(step);
  ++redosRefused;
  return false;
}

}  // namespace sf
