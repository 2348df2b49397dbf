// RoundPosition: keeps its object on a grid of `ile` steps a world unit (halves to the even step), after everything
// else has moved it this frame. At the art's 20 steps a unit a drifting picture moves a whole art pixel at a time,
// so it stays crisp and the frame changes only when it has moved a pixel.
#pragma once

#include "platform/behaviour.h"

namespace sf {

class RoundPosition : public Behaviour {
 public:
  float ile = 1;

  // Every frame, after the frame's other work (behaviours made later run later: place it on the object last).
  void LateUpdate() override;
};

}  // namespace sf
