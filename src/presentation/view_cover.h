// ViewCover: scales a backdrop by the smallest whole number that lets it cover the whole view, so a phone held
// upright (a view three times as high as it is wide) still shows ground everywhere, with the art's pixels square.
#pragma once

#include "platform/behaviour.h"
#include "platform/math.h"

namespace sf {

class ViewCover : public Behaviour {
 public:
  Vec2 size{1, 1};  // the backdrop's size at scale 1, world units, centred on its node

  // Before its first frame: takes where it rests from the view's middle.
  void Start() override;
  // Every frame, after the camera has been fitted.
  void LateUpdate() override;

 private:
  Vec2 rest_;
};

}  // namespace sf
