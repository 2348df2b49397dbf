// TowerDrag: the tower the player carries over the board, as the board sees it. The placement controller is the one
// that carries it and keeps this up to date; the rock toggling reads it to refresh the build preview under the tower.
#pragma once

#include "platform/behaviour.h"
#include "platform/live_instance.h"
#include "platform/math.h"

namespace sf {

class TowerDrag {
 public:
  virtual ~TowerDrag() = default;

  bool dragging = false;
  // The carried tower sits this far from the pointer (raised on phones, so that the finger does not hide it).
  Vec2 towerOffset{0, 0};

  // The live carrier, or null while there is none.
  static const TowerDrag* Live() {
    Behaviour* b = owner_.get();
    return b ? dynamic_cast<const TowerDrag*>(b) : nullptr;
  }

 protected:
  // The behaviour that carries towers claims the place when it becomes the live one, and gives it up when destroyed.
  template <class T>
  static void Claim(T* self) {
    owner_.Claim(self);
  }
  template <class T>
  static void Release(const T* self) {
    owner_.Release(self);
  }

 private:
  static inline LiveInstance<Behaviour> owner_;
};

}  // namespace sf
