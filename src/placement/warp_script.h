// WarpScript: a warp gate on a tile; building a tower on its tile jumps to the secret warp level. The jump spins
// the gate, throws out its particles, covers the view with the full-screen transition and loads the warp level
// 2.5 s later, where the transition fades away.
#pragma once

#include "board/tile_warp.h"
#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class ParticleSystem;
class SpriteRenderer;

class WarpScript : public Behaviour, public TileWarp {
 public:
  static constexpr float kJumpTime = 2.5f;

  int warpZoneNumber = 0;  // the jump loads "LVLwarp" + warpZoneNumber
  Ref<ParticleSystem> parts;
  Ref<SpriteRenderer> sr;

  // Before the first frame: takes its picture.
  void Start() override;

  void JumpWarp() override;
};

}  // namespace sf
