// The white tint over the whole view: a won level fades to white, the next level fades in from white.
#pragma once

#include "platform/behaviour.h"

namespace sf {

class FullScreenTintScript : public Behaviour {
 public:
  // White, transparent; after `delay` fades to opaque over 2 s and stays.
  void fadeIn(float delay);
  // White, opaque; after `delay` fades out over 2 s and removes its object.
  void fadeOut(float delay);
};

}  // namespace sf
