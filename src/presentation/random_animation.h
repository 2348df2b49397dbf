// RandomAnimation: gives its object's animation player a private copy of its set in which the idle clip ("Idle1")
// is one of `animations`, picked at random, so that objects made from one template do not all move alike.
#pragma once

#include <string>
#include <vector>

#include "platform/behaviour.h"

namespace sf {

class RandomAnimation : public Behaviour {
 public:
  std::vector<std::string> animations;  // candidate clips of the object's animation set

  // Before its first frame.
  void Start() override;
};

}  // namespace sf
