#include "board/level_host.h"

namespace sf {

void LevelHost::AddListener(std::vector<TurnListener>& list, Behaviour* subscriber, std::function<void(int)> callback,
                            std::function<int()> order) {
  list.push_back({subscriber, std::move(callback), std::move(order)});
}

void LevelHost::RemoveListeners(std::vector<TurnListener>& list, const Behaviour* subscriber) {
  std::erase_if(list, [&](const TurnListener& l) {
    return l.subscriber.id() == (subscriber ? subscriber->id() : ObjectId{});
  });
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
