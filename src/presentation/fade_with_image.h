// FadeWithImage: keeps a node's pictures and text as opaque as a leading image (a splash's decorations and its year
// line fade away with its backdrop).
#pragma once

#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class Image;

class FadeWithImage : public Behaviour {
 public:
  Ref<Image> leader;

  // Before the first frame: takes the node's own opacities as the ones to keep while the leader is opaque.
  void Start() override;
  // Every frame, after the tweens: the leader's opacity times the node's own.
  void LateUpdate() override;

 private:
  float spriteAlpha_ = 1, textAlpha_ = 1, imageAlpha_ = 1;
};

}  // namespace sf
