// Stoney: an easter-egg stone. It records the level's hidden egg when power first reaches it and shows it lit from
// then on (and from the start when the egg was found before).
#pragma once

#include "platform/behaviour.h"

namespace sf {

class Stoney : public Behaviour {
 public:
  bool activated = false;  // powered in this visit of the level

  // Before the first frame: lit when the egg of the current level was found before.
  void Start() override;
  void PowerUp();
  void ShowLit();

  // The egg of `level` was found in an earlier visit (the progress store says so).
  static bool EggFound(int level);
};

}  // namespace sf
