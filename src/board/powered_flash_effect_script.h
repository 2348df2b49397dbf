// PoweredFlashEffectScript: marks a flash object as the power-up flash of a tile, so that the flash's timed end can
// tell the tile it is gone.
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
