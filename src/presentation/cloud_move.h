// CloudMove: a cloud's shadow drifting right over the ground at its own slow speed; past the right end of its pass
// it starts a new pass from the left at a new height and speed. Its place is in its parent's space: the clouds'
// holder is stretched across so that a pass runs from beyond the left edge of the widest view to beyond its right edge. The
// cloud keeps its own place, so a RoundPosition on it may snap what is drawn to the art's pixels without slowing it.
#pragma once

#include "platform/behaviour.h"

namespace sf {

class CloudMove : public Behaviour {
 public:
  static constexpr float kPassEnd = 3.25f;
  float speed = 0.2f;  // units a second, replaced at start

  // Before its first frame: a random speed and place somewhere along a pass, and a first step.
  void Start() override;
  // Every frame: a new pass once past the end, then a step.
  void Update() override;

 // Where the cloud is on its pass, in its parent's space.
  float x() const { return x_; }
  float y() const { return y_; }
  void SetPlace(float x, float y) {
    x_ = x;
    y_ = y;
  }

 private:
  void Step();
  float x_ = 0, y_ = 0;
};

}  // namespace sf
