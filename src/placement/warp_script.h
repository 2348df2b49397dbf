// WarpScript: a warp gate on a tile; building a tower on its tile jumps to the secret warp level.
//
// This is its first form: the jump locks the restart control and, 2.5 s later, asks the manager for the warp level;
// the gate's particles and the full-screen transition come with the warp zones.
#pragma once

#include "board/tile_warp.h"
#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class SpriteRenderer;

class WarpScript : public Behaviour, public TileWarp {
 public:
  int warpZoneNumber = 0;  // the jump loads "LVLwarp" + warpZoneNumber
  Ref<SpriteRenderer> sr;

  // Before the first frame: takes its picture.
  void Start() override;

  void JumpWarp() override;
};

}  // namespace sf
