#include "flow/turn_cycle.h"

#include <algorithm>
#include <exception>
#include <string>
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
void CallListeners(const std::vector<TurnCycle::TurnListener>& listeners, int turn) {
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

std::vector<TurnCycle::TurnListener> TurnCycle::SortDelegates(std::vector<TurnListener> listeners) {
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

void TurnCycle::TowerBuild(EventTriggerProxy* button, Node* tower, Tile* tile) {
  ++boardVersion_;
  LevelSession& session = gm_.session();
  // A new move makes the undone ones unreachable; a redo is the move it brings back.
  if (!session.TakeRedoing()) session.ForgetRedos();
  session.AddPlacement({button, tower});
  if (Node* hand = dragLesson_.get()) {
    gm_.world().Destroy(hand);
    dragLesson_.reset();
  }
  const float d = tile ? tile->Build(tower) : 0;
  gm_.ScreenShake(0.08f);
  const float s = d + 0.2f;
  setLockRestartFor(s + kFrameMargin);
  if (tile && !tile->HasWarp()) pendingTurn_ = gm_.StartRoutine(NextTurnCoo(s));
}

Routine TurnCycle::NextTurnCoo(float delay) {
  co_await Wait(delay);
  NextTurn();
  if (Tileset* board = gm_.session().tileset().get()) board->ToggleRocks(0.7f);
  timeToSave_ = std::max(restartButtonLockTimer_, kFrameMargin);
  co_await Wait(timeToSave_);
  UnlockNextTower(false);
  pendingTurn_ = {};
  co_await NextFrame();
}

void TurnCycle::CancelPendingTurn() {
  if (!pendingTurn_) return;
  gm_.StopRoutine(pendingTurn_);
  pendingTurn_ = {};
}

void TurnCycle::NextTurn() {
  LevelSession& session = gm_.session();
  if (!gm_.onNextTurn.empty()) CallListeners(SortDelegates(gm_.onNextTurn), session.turnId());
  Debug::Log("Next turn " + std::to_string(session.turnId()));
  session.AdvanceTurn();
}

void TurnCycle::UndoTurn() {
  LevelSession& session = gm_.session();
  session.StepTurnBack();
  Debug::Log("Undo turn " + std::to_string(session.turnId()));
  if (!gm_.onUndoTurn.empty()) CallListeners(SortDelegates(gm_.onUndoTurn), session.turnId());
}

void TurnCycle::UnlockNextTower(bool instant) {
  LevelSession& session = gm_.session();
  if (session.tintShown()) return;
  const LVLsettings* lvl = gm_.lvlmanager.get();
  if (gm_.timeOnLevel > 0.5f && ((lvl && lvl->allTowers <= session.firstLockedButton()) || !anyPlaceableTiles()))
    if (Node* fx = gm_.parts().restartFlareFx.get()) fx->SetActive(true);
  if (BoxController* queue = gm_.parts().boxController.get()) queue->NextTower(instant);
  session.HandOutTower();
  setLockRestartFor(0);
}

void TurnCycle::LockCurrentTower() {
  const LVLsettings* lvl = gm_.lvlmanager.get();
  if (lvl && gm_.session().firstLockedButton() - 1 <= lvl->allTowers)
    if (Node* fx = gm_.parts().restartFlareFx.get()) fx->SetActive(false);
  if (BoxController* queue = gm_.parts().boxController.get()) queue->PrevTower();
}

bool TurnCycle::anyPlaceableTiles() const {
  Tileset* board = gm_.session().tileset().get();
  if (!board) return false;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      Tile* t = board->GetTileAt(x, y, true);
      if (t && t->powerLvl != 0 && !t->IsBlocked()) return true;
    }
  return false;
}

void TurnCycle::ReturnTower() {
  if (BoxController* queue = gm_.parts().boxController.get()) queue->ReturnTower();
}

void TurnCycle::setLockRestartFor(float time) {
  restartButtonLockTimer_ = std::max(restartButtonLockTimer_, time + kFrameMargin);
  if (Button* b = gm_.parts().restartButton.get()) b->interactable = false;
  gm_.session().LockGateFor(restartButtonLockTimer_);
}

bool TurnCycle::actionsLocked() const {
  return restartButtonLockTimer_ > 0 || gm_.session().buildTowerButtonLockTime() > 0;
}

void TurnCycle::LevelStarts() {
  timeToSave_ = 0;
  restartButtonLockTimer_ = 0;
}

void TurnCycle::RunLockCountdowns() {
  // Frame time is already game time; the tween facility's own scale stays at 1.
  const float step = gm_.world().deltaTime();
  LevelSession& session = gm_.session();
  Button* restart = gm_.parts().restartButton.get();
  if (restartButtonLockTimer_ > 0) {
    if (restart) restart->interactable = false;
    restartButtonLockTimer_ -= step;
    if (restartButtonLockTimer_ <= 0 && session.firstLockedButton() > 1 && !session.tintShown() && restart)
      restart->interactable = true;
  }
  session.CountDownGateLock(step);
  if (timeToSave_ > 0) {
    timeToSave_ -= step;
    if (timeToSave_ <= 0) gm_.history().SaveHistory();
  }
}

}  // namespace sf
