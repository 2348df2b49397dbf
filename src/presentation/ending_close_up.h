// EndingCloseUp: the ending's zoom ends on a picture drawn for the view's size. Once the growing figure has reached
// the size of its last step, the close-up of its face fades in over it (at once with reduced motion); when the figure
// goes (the ending is left or starts again) the close-up goes with it.
#pragma once

#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class Node;
class SpriteRenderer;

class EndingCloseUp : public Behaviour {
 public:
  Ref<Node> figure;                 // the growing figure
  Ref<SpriteRenderer> picture;      // the close-up, on this node
  float fromScale = 2000;           // the figure's local scale from which the close-up shows
  float fadeSeconds = 0.6f;

  // After the tweens have grown the figure this frame.
  void LateUpdate() override;
  bool Shown() const;
};

}  // namespace sf
