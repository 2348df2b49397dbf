// Keeps the 9 x 6 play area fully visible and centred whatever the window's shape: a narrow screen shows more
// height, a wide one more width, never less than the play area.
#pragma once

#include "platform/behaviour.h"

namespace sf {

class PlayAreaFit : public Behaviour {
 public:
  static constexpr float kWidth = 9, kHeight = 6;
  // Before drawing, after everything that moves the camera: sets the camera's half-height for this frame's screen.
  void LateUpdate() override;
  void Start() override { LateUpdate(); }
};

}  // namespace sf
