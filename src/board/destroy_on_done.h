// DestroyOnDone: removes its object once it has lived `time` seconds (flashes, explosions and other one-shot effects).
#pragma once

#include "platform/behaviour.h"

namespace sf {

class DestroyOnDone : public Behaviour {
 public:
  float time = 1;   // lifetime in seconds
  float timer = 0;  // age in seconds

  // Every frame: ages the object and destroys it in the first frame its age exceeds `time`.
  void Update() override;

 private:
  bool done_ = false;
};

}  // namespace sf
