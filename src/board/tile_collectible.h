// TileCollectible: a collectible on a tile (a strawberry), taken by building a tower on that tile. The tile tells the
// level host what was taken; the collectible only plays its own end. The placement objects implement it.
#pragma once

namespace sf {

class TileCollectible {
 public:
  virtual ~TileCollectible() = default;
  virtual void KillMe() = 0;
};

}  // namespace sf
