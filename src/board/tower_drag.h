// TowerDrag: the tower the player carries over the board, as the board sees it. The placement controller is the one
// that carries it and keeps this up to date; the rock toggling reads it to refresh the build preview under the tower.
#pragma once

#include "platform/behaviour.h"
#include "platform/live_instance.h"
#include "platform/math.h"

namespace sf {

class TowerDrag : public LiveInterface<TowerDrag> {
 public:
  virtual ~TowerDrag() = default;

  bool dragging = false;
  // The carried tower sits this far from the pointer (raised on phones, so that the finger does not hide it).
  Vec2 towerOffset{0, 0};
  // Live(): the carrier, the placement controller, which claims the place as it becomes the live one.
};

}  // namespace sf
