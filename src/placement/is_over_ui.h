// Counts the interface elements under a screen point, so a tower released over any control goes back to its gate.
#pragma once

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object.h"

namespace sf {

class Canvas;

class IsOverUI : public Behaviour {
 public:
  // The number of UI elements the raycast hits at the point; 0 (after a warning) without a raycaster.
  int getOverCount(Vec2 screenPoint);
  // Finds the canvas raycaster among the children of the object tagged "MainCamera".
  void Init();

 private:
  Ref<Canvas> raycaster_;
};

}  // namespace sf
