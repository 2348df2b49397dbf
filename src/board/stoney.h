// Easter-egg stones: a stone records the level's hidden egg when power first reaches it; the final level's switch
// reacts once all four eggs of its stones have been found.
#pragma once

#include <vector>

#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class Stoney : public Behaviour {
 public:
  bool activated = false;  // powered in this visit of the level

  void PowerUp();
};

// The final level's record of its four stones.
class FinalLevelScript : public Behaviour {
 public:
  std::vector<Ref<Stoney>> ss;
  bool allDone = false;  // all four easter eggs have been found
};

class StoneySwitchScript : public Behaviour {
 public:
  Ref<FinalLevelScript> finalscript;
  bool activated = false;

  void PowerUp();
};

}  // namespace sf
