// RocketScript: the house of the space level is a rocket. It stands on its launch pad with a shadow under its fins and
// an unlit flame under its nozzle, shows its need like any house, and at the win lights its exhaust and leaves its
// shadow.
#pragma once

#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class HouseScript;
class Node;

class RocketScript : public Behaviour {
 public:
  Ref<Node> exhaust;
  Ref<Node> shadow;

  // Where the rocket's need markers stand, from its origin: beside its nose cone, clear of the body.
  static constexpr float kMarkerX = 0.42f, kMarkerY = 0.3f;
  // From the origin down to the fins' foot and the nozzle, in world units (see the art's README).
  static constexpr float kFootY = -0.45f;

  // Turns a house into the rocket: the body shows the rocket (its animation set holds it still), with a shadow at
  // its foot and the flame, hidden, hung under its nozzle. A house that is the rocket already stays as it is.
  static RocketScript* Dress(HouseScript& house);

  void Power();
};

}  // namespace sf
