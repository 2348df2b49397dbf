// One box on the tower queue's belt: the slot it stands in or travels to, the tower it carries and its picture.
#pragma once

#include <functional>
#include <string>

#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/tween.h"

namespace sf {

class BoxController;

class TowerBox : public Behaviour {
 public:
  using OnDone = std::function<void(TowerBox*)>;

  // The picture of each tower kind, from the box template.
  std::string towerArc_0, towerUp_1, towerSide_2, towerHorizontal_3, towerVertical_4, towerBomb_5;
  Ref<BoxController> controller;
  std::string tweenId;
  std::string prefab;  // the tower template carried, empty for none
  int id = 0;          // the tower's order number in the level's queue
  Tween tween;

  int SlotId() const { return slotId_; }
  void SetSlotId(int slot) { slotId_ = slot; }

  void Init(BoxController* owner, int slotId);
  void SetPrefab(int orderId, const std::string& towerTemplate);
  const std::string& GetPrefab() const { return prefab; }
  int GetId() const { return id; }
  // Shows the picture of a tower kind 0..5; any other value hides the box.
  void SetType(int type);
  // Moves slot by slot (0.35 s a step) to a new slot after `delay`; slots outside 0..5 only change the number.
  void MoveToSlot(int slotId, float delay, OnDone onDone = {});

 private:
  int slotId_ = 0;
};

}  // namespace sf
