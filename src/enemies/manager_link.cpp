#include "enemies/manager_link.h"

#include "flow/game_manager.h"
#include "platform/object.h"

namespace sf::manager_link {

namespace {
// A handler that stays quiet once its piece is gone: a piece destroyed by an earlier listener of the same call (creep
// taken back by its parent) is still in that call's copy of the list.
std::function<void(int)> WhileAlive(Behaviour* piece, std::function<void(int)> fn) {
  return [piece = Ref<Behaviour>(piece), fn = std::move(fn)](int turn) {
    if (piece && fn) fn(turn);
  };
}
}  // namespace

bool Subscribe(Behaviour* piece, std::function<void(int)> turn, std::function<void(int)> undo,
               std::function<int()> order) {
  GameManager* gm = GameManager::instance.get();
  if (!gm || !piece) return false;
  GameManager::AddListener(gm->onNextTurn, piece, WhileAlive(piece, std::move(turn)), order);
  GameManager::AddListener(gm->onUndoTurn, piece, WhileAlive(piece, std::move(undo)), order);
  return true;
}

void Unsubscribe(const Behaviour* piece) {
  GameManager* gm = GameManager::instance.get();
  if (!gm || !piece) return;
  GameManager::RemoveListeners(gm->onNextTurn, piece);
  GameManager::RemoveListeners(gm->onUndoTurn, piece);
}

void LockRestartFor(float seconds) {
  if (GameManager* gm = GameManager::instance.get()) gm->setLockRestartFor(seconds);
}

void ScreenShake(float amount) {
  if (GameManager* gm = GameManager::instance.get()) gm->ScreenShake(amount);
}

void SpawnExplosion(Node* at, bool reverse) {
  if (GameManager* gm = GameManager::instance.get()) gm->spawnExplosion(at, reverse);
}

}  // namespace sf::manager_link
