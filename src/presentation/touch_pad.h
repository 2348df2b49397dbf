// TouchPad: an unseen margin round a small control that a finger must hit, so a press near it counts: an Image on a
// child of the control, drawn clear, taking presses for it (they reach the control's handlers), sized each frame so
// that it is at least `minWorld` across in the world whatever the window's own scale (opening windows grow).
#pragma once

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object.h"

namespace sf {

class Image;
class Node;

class TouchPad : public Behaviour {
 public:
  // A finger's size at the smallest phone held across (360 CSS pixels over the view's 6 units): 44 CSS pixels are
  // 0.73 units.
  static constexpr float kFinger = 0.75f;
  float minWorld = kFinger;
  Vec2 controlSize{0, 0};  // the control's own size, in the pad's units: the pad is never smaller

  // Puts a pad under `control` (its node's child), at least `minWorld` across.
  static TouchPad* Add(Node& control, Vec2 controlSize, int order, float minWorld = kFinger);

  void LateUpdate() override;
};

}  // namespace sf
