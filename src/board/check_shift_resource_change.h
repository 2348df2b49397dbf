// CheckShiftResourceChange: a resource object shows its shift picture while a shift tower stands on its tile.
#pragma once

#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class Node;
class TowerScript;

class CheckShiftResourceChange : public Behaviour {
 public:
  Ref<Node> normalResource;
  Ref<Node> shiftResource;
  Ref<TowerScript> ts;  // the tower built on the resource's tile

  // Every frame: picks the picture.
  void Update() override;
};

}  // namespace sf
