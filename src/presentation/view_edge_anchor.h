// ViewEdgeAnchor: keeps a node a fixed distance inside the left or right edge of the view, whatever the screen's
// shape, so that what hangs from it (the menu tab and the slide-out menu bar) sits at the edge on every screen.
#pragma once

#include "platform/behaviour.h"

namespace sf {

class ViewEdgeAnchor : public Behaviour {
 public:
  enum class Edge { Left, Right };
  Edge edge = Edge::Left;
  float inset = 0;  // world units inside the edge

  void Start() override { LateUpdate(); }
  // Every frame, after the camera has been fitted to the screen.
  void LateUpdate() override;
};

}  // namespace sf
