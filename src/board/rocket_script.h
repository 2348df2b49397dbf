// RocketScript: the house of the space level is a rocket; at the win it lights its exhaust and leaves its shadow.
#pragma once

#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class Node;

class RocketScript : public Behaviour {
 public:
  Ref<Node> exhaust;
  Ref<Node> shadow;

  void Power();
};

}  // namespace sf
