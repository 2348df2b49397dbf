// BombTarget: a piece on a tile that a bomb blows away rather than clears (a worm), and that comes back when the bomb
// is taken back. The tile finds it among its children; the enemies implement it.
#pragma once

namespace sf {

class BombTarget {
 public:
  virtual ~BombTarget() = default;
  virtual void OnBombed() = 0;
  virtual void OnUndoBombed() = 0;
};

}  // namespace sf
