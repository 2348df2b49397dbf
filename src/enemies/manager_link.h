// What creep and worms ask of the game manager, in one place: the turn-listener subscription, the restart lock, the
// screen shake and the bomb explosion. Every call does nothing when no manager is live.
#pragma once

#include <functional>

namespace sf {

class Behaviour;
class Node;

namespace manager_link {

// Subscribes a piece's turn and undo handlers. `order` is the piece's sort key (a worm's turnOrder); without one the
// piece sorts with creep, before every worm. A handler is never called once its piece is destroyed. False when no
// manager is live.
bool Subscribe(Behaviour* piece, std::function<void(int)> turn, std::function<void(int)> undo,
               std::function<int()> order = {});
void Unsubscribe(const Behaviour* piece);

void LockRestartFor(float seconds);
void ScreenShake(float amount);
void SpawnExplosion(Node* at, bool reverse);

}  // namespace manager_link
}  // namespace sf
