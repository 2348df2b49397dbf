// TileWarp: a warp gate on a tile. A tower built on its tile is not placed; the gate jumps to its warp level instead.
// The placement objects implement it.
#pragma once

namespace sf {

class TileWarp {
 public:
  virtual ~TileWarp() = default;
  virtual void JumpWarp() = 0;
};

}  // namespace sf
