// RateMeScript: the review scene. Where there is a store to ask for a review it would ask; here it only says so and
// its continue control carries on with the next level.
#pragma once

#include "platform/behaviour.h"

namespace sf {

class RateMeScript : public Behaviour {
 public:
  // Before the first frame: the scene's own camera goes.
  void Start() override;
  // The continue control: the level after the current one (once per scene).
  void GoNext();

 private:
  bool goingNext_ = false;
};

}  // namespace sf
