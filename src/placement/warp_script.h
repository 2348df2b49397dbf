// WarpScript: a warp gate on a tile; building a tower on its tile jumps to the secret warp level.
//
// The jump locks the restart control, covers the view with the full-screen transition and, 2.5 s later, asks the
// manager for the warp level and lets the transition fade away over it.
#pragma once

#include "board/tile_warp.h"
#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class ParticleSystem;
class SpriteRenderer;

class WarpScript : public Behaviour, public TileWarp {
 public:
  int warpZoneNumber = 0;  // the jump loads "LVLwarp" + warpZoneNumber
  Ref<ParticleSystem> parts;  // played at the jump
  Ref<SpriteRenderer> sr;

  // Before the first frame: takes its picture.
  void Start() override;

  void JumpWarp() override;
};

}  // namespace sf
