// PlacementHost: what the tower queue, the gate button and the placement controller need of the turn cycle on top of
// what the board needs: the gate, the controller, the creep notice and the level's settings the manager holds, handing a placed tower to
// the turn, taking the last one back, and whether the gate is locked. GameManager implements it; placement code
// reaches the live one through `PlacementHost::instance`.
#pragma once

#include "board/level_host.h"
#include "platform/live_instance.h"
#include "platform/object.h"

namespace sf {

class EventTriggerProxy;
class LVLsettings;
class Node;
class Tile;
class TowerSpawnerPro;

class PlacementHost : public LevelHost {
 public:
  // The live host seen as a placement host; empty while none is.
  static inline LiveInstanceAs<PlacementHost, LevelHost> instance{LevelHost::instance};

  Ref<EventTriggerProxy> towerButton;  // the gate button
  Ref<TowerSpawnerPro> towerspawner;   // the placement controller on the manager's object
  Ref<Node> creepedUI;                 // the notice shown when creep covers the board
  Ref<LVLsettings> lvlmanager;         // the loaded level's settings

  // A tower landed on `tile` from `button`: the turn it starts.
  virtual void TowerBuild(EventTriggerProxy* button, Node* tower, Tile* tile) = 0;
  // Takes the last placed tower back.
  virtual void ReturnTower() = 0;
  // The restart or the gate lock is counting down.
  virtual bool actionsLocked() const = 0;
};

}  // namespace sf
