// The tower queue: a belt of boxes beside the gate. It advances one box per turn, hands the front box's tower to the
// gate button, steps back on undo and re-arms the button when a tower comes back. The turn rules live in GameManager.
#pragma once

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object.h"

namespace sf {

class PlacementHost;
class LVLsettings;
class Node;
class SpriteRenderer;
class TowerBox;

class BoxController : public Behaviour {
 public:
  static constexpr int kPoolSize = 25;

  std::vector<Ref<Node>> slots = std::vector<Ref<Node>>(6);  // 0 hands over, 1..5 wait (1 is next)
  Ref<SpriteRenderer> beltRenderer;
  std::vector<std::string> beltFrames;
  float frameDuration = 0.1f;
  std::string boxPrefab;
  Ref<PlacementHost> gameManager;
  std::vector<Ref<TowerBox>> allBoxes;
  std::vector<Ref<TowerBox>> boxes;  // the level's boxes, front first
  int moving = 0;
  int nextFrame = 0;
  float timer = 0;
  bool loopTowers = false;

  void Restart(LVLsettings* settings);
  void NextTower(bool first);
  void PrevTower();
  void ReturnTower();
  void StopMoving(TowerBox* tb);
  Vec3 GetSlotPosition(int slotId) const;
  void InitBoxes();
  // The kind (0..5) of a tower template, from the placement controller's registry; -1 when unknown.
  int KindOf(const std::string& towerTemplate) const;

  void Update() override;

 private:
  void HandOver(TowerBox* box);
};

}  // namespace sf
