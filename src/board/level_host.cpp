/*
 * Keeps the turn and undo listener lists and passes the static collectible and warp calls on to
 * the live host's virtual handlers.
 */
#include "board/level_host.h"

namespace sf {

void LevelHost::AddListener(std::vector<TurnListener>& list, Behaviour* subscriber, std::function<void(int)> callback,
                            std::function<int()> order) {
  list.push_back({subscriber, std::move(callback), std::move(order)});
}

// Matches by object id and removes all of the subscriber's entries, however often it was added.
void LevelHost::RemoveListeners(std::vector<TurnListener>& list, const Behaviour* subscriber) {
  std::erase_if(list, [&](const TurnListener& l) {
    return l.subscriber.id() == (subscriber ? subscriber->id() : ObjectId{});
  });
}

// The order callback goes into both lists, so it is copied for the first and moved only into the
// second; moving it earlier would leave the undo entry without one.
void LevelHost::Subscribe(Behaviour* piece, std::function<void(int)> turn, std::function<void(int)> undo,
                          std::function<int()> order) {
  AddListener(onNextTurn, piece, std::move(turn), order);
  AddListener(onUndoTurn, piece, std::move(undo), std::move(order));
}

void LevelHost::Unsubscribe(const Behaviour* piece) {
  RemoveListeners(onNextTurn, piece);
  RemoveListeners(onUndoTurn, piece);
}

void LevelHost::GotStrawberry() {
  if (LevelHost* host = instance.get()) host->OnGotStrawberry();
}

void LevelHost::GotEaster() {
  if (LevelHost* host = instance.get()) host->OnGotEaster();
}

void LevelHost::JumpWarp(int sceneWarpNumber) {
  if (LevelHost* host = instance.get()) host->OnJumpWarp(sceneWarpNumber);
}

}  // namespace sf
