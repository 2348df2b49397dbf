// Stoney: an easter-egg stone. It records the level's hidden egg when power first reaches it.
#pragma once

#include "platform/behaviour.h"

namespace sf {

class Stoney : public Behaviour {
 public:
  bool activated = false;  // powered in this visit of the level

  void PowerUp();
};

}  // namespace sf
