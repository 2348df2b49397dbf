// TowerDrag: the tower the player carries over the board, as the board sees it. The placement controller is the one
// that carries it and keeps this up to date; the rock toggling reads it to refresh the build preview under the tower.
#pragma once

#include "platform/math.h"

namespace sf {

struct TowerDrag {
  static inline bool dragging = false;
  // The carried tower sits this far from the pointer (raised on phones, so that the finger does not hide it).
  static inline Vec2 towerOffset{0, 0};
};

}  // namespace sf
