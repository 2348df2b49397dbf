// The turn cycle of GameManager: a placement becomes a turn, the listeners play it in their fixed order, the locks keep
// the player out while effects play, and the next tower is handed out once the board has settled.
#include <algorithm>
#include <exception>
#include <utility>

#include "board/lvl_settings.h"
#include "board/tile.h"
#include "board/tileset.h"
#include "flow/game_manager.h"
#include "placement/box_controller.h"
#include "placement/event_trigger_proxy.h"
#include "platform/debug.h"
#include "platform/node.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace sf {

namespace {
constexpr float kFrameMargin = 1.0f / 30;

// A failing listener is logged and the others still play the turn, so every listener's records stay keyed by the
// same turn id and the counter moves on as usual. A piece removed by an earlier listener of the same call (creep taken
// back by the piece that grew it) plays no more.
void CallListeners(const std::vector<GameManager::TurnListener>& listeners, int turn) {
  for (const auto& l : listeners) {
    if (!l.callback || !l.subscriber || l.subscriber->destroyed()) continue;
    try {
      l.callback(turn);
    } catch (const std::exception& e) {
      Debug::LogException(e);
    } catch (...) {
      Debug::LogException("unknown exception in a turn listener");
    }
  }
}
}  // namespace

std::vector<GameManager::TurnListener> GameManager::SortDelegates(std::vector<TurnListener> listeners) {
  // Listeners whose subscriber is gone do not play; a destroyed piece cannot take part in a turn.
  std::erase_if(listeners, [](const TurnListener& l) { return !l.subscriber; });
  // Equal keys keep the order the pieces subscribed in, which is the order the level made them (the board picture's
  // rows from the top, each from the left, a tile's contents in order; creep grown later after them): two worms with
  // the same turnOrder that want one tile always settle it the same way.
  auto key = [](const TurnListener& l) { return l.order ? l.order() : -1; };
  std::stable_sort(listeners.begin(), listeners.end(), [&](const TurnListener& a, const TurnListener& b) {
    return key(a) < key(b);
  });
  return listeners;
}

void GameManager::TowerBuild(EventTriggerProxy* button, Node* tower, Tile* tile) {
  ++boardVersion;
  // A new move makes the undone ones unreachable; a redo is the move it brings back.
  if (!std::exchange(session_.redoing, false)) session_.redoTowers.clear();
  session_.buildTowers.push_back({button, tower});
  if (Node* hand = towerDragTutorialInstance.get()) {
    world().Destroy(hand);
    towerDragTutorialInstance.reset();
  }
  const float d = tile ? tile->Build(tower) : 0;
  ScreenShake(0.08f);
  const float s = d + 0.2f;
  setLockRestartFor(s + kFrameMargin);
  if (tile && !tile->HasWarp()) pendingTurn = StartRoutine(NextTurnCoo(s));
}

Routine GameManager::NextTurnCoo(float delay) {
  co_await Wait(delay);
  NextTurn();
  if (Tileset* board = tileset.get()) board->ToggleRocks(0.7f);
  timeToSave = std::max(restartButtonLockTimer, kFrameMargin);
  co_await Wait(timeToSave);
  UnlockNextTower(false);
  pendingTurn = {};
  co_await NextFrame();
}

void GameManager::NextTurn() {
  if (!onNextTurn.empty()) CallListeners(SortDelegates(onNextTurn), session_.turnId);
  Debug::Log("Next turn " + std::to_string(session_.turnId));
  session_.turnId += 1;
}

void GameManager::UndoTurn() {
  session_.turnId -= 1;
  Debug::Log("Undo turn " + std::to_string(session_.turnId));
  if (!onUndoTurn.empty()) CallListeners(SortDelegates(onUndoTurn), session_.turnId);
}

void GameManager::UnlockNextTower(bool instant) {
  if (session_.tintShown) return;
  LVLsettings* lvl = lvlmanager.get();
  if (timeOnLevel > 0.5f && ((lvl && lvl->allTowers <= session_.firstLockedButton) || !anyPlaceableTiles()))
    if (Node* fx = restartFlareFx.get()) fx->SetActive(true);
  if (BoxController* queue = boxController.get()) queue->NextTower(instant);
  session_.firstLockedButton = std::min(session_.firstLockedButton + 1, 6);
  setLockRestartFor(0);
}

void GameManager::LockCurrentTower() {
  LVLsettings* lvl = lvlmanager.get();
  if (lvl && session_.firstLockedButton - 1 <= lvl->allTowers)
    if (Node* fx = restartFlareFx.get()) fx->SetActive(false);
  if (BoxController* queue = boxController.get()) queue->PrevTower();
}

bool GameManager::anyPlaceableTiles() {
  Tileset* board = tileset.get();
  if (!board) return false;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      Tile* t = board->GetTileAt(x, y, true);
      if (t && t->powerLvl != 0 && !t->IsBlocked()) return true;
    }
  return false;
}

void GameManager::ReturnTower() {
  if (BoxController* queue = boxController.get()) queue->ReturnTower();
}

void GameManager::setLockRestartFor(float time) {
  restartButtonLockTimer = std::max(restartButtonLockTimer, time + kFrameMargin);
  if (Button* b = restartButton.get()) b->interactable = false;
  session_.buildTowerButtonLockTime = std::max(session_.buildTowerButtonLockTime, restartButtonLockTimer);
}

bool GameManager::actionsLocked() const { return restartButtonLockTimer > 0 || session_.buildTowerButtonLockTime > 0; }

void GameManager::RunLockCountdowns() {
  // Frame time is already game time; the tween facility's own scale stays at 1.
  const float step = world().deltaTime();
  if (restartButtonLockTimer > 0) {
    if (Button* b = restartButton.get()) b->interactable = false;
    restartButtonLockTimer -= step;
    if (restartButtonLockTimer <= 0 && session_.firstLockedButton > 1 && !session_.tintShown)
      if (Button* b = restartButton.get()) b->interactable = true;
  }
  if (session_.buildTowerButtonLockTime > 0) session_.buildTowerButtonLockTime -= step;
  if (timeToSave > 0) {
    timeToSave -= world().deltaTime();
    if (timeToSave <= 0) SaveHistory();
  }
}

}  // namespace sf
