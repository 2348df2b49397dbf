// TilePowerListener: an object on a tile that hears every power change of that tile (a warp switch). The placement
// objects implement it.
#pragma once

namespace sf {

class TilePowerListener {
 public:
  virtual ~TilePowerListener() = default;
  virtual void PowerChange() = 0;
};

}  // namespace sf
