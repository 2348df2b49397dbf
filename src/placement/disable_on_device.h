// DisableOnDevice: an object that only makes sense with a mouse and a window (the quit control, the key hints)
// removes itself on phones.
#pragma once

#include "platform/behaviour.h"

namespace sf {

class DisableOnDevice : public Behaviour {
 public:
  // Before the first frame: deactivates the object on phones.
  void Start() override;
};

}  // namespace sf
