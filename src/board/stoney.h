// Easter-egg stones: a stone records the level's hidden egg when power first reaches it and shows it lit from then on
// (and from the start when the egg was found before); the final level's switch reacts once all four eggs of its stones
// have been found.
#pragma once

#include <vector>

#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class Stoney : public Behaviour {
 public:
  bool activated = false;  // powered in this visit of the level

  // Before the first frame: lit when the egg of the current level was found before.
  void Start() override;
  void PowerUp();
  void ShowLit();
};

// The final level's record of its four stones. Stone i stands for the egg of the i-th level in the progress store's
// list of levels that hold one (`easterLevels`).
class FinalLevelScript : public Behaviour {
 public:
  std::vector<Ref<Stoney>> ss;
  bool allDone = false;  // all four easter eggs have been found

  // Before the first frame: lights the stones whose eggs were found and tells whether all four were.
  void Start() override;
};

class StoneySwitchScript : public Behaviour {
 public:
  Ref<FinalLevelScript> finalscript;
  bool activated = false;

  void PowerUp();
};

}  // namespace sf
