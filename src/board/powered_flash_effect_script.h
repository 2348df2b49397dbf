// PoweredFlashEffectScript: marks a flash object as the power-up flash of a tile. The tile keeps the flash through a
// Ref, which tests false once the flash's timed end has removed it.
#pragma once

#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class Tile;

class PoweredFlashEffectScript : public Behaviour {
 public:
  Ref<Tile> tileParent;
};

}  // namespace sf
