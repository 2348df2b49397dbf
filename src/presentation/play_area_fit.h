// Keeps the 9 x 6 play area fully visible and centred whatever the window's shape, for scenes whose camera has no
// interface to place by the edges (the title, the endings): CameraResize's fitting of the camera alone.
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
