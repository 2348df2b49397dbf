// StoneySwitchScript: the final level's switch, which reacts to power once all four eggs of its stones have been found.
#pragma once

#include "board/final_level_script.h"
#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class StoneySwitchScript : public Behaviour {
 public:
  Ref<FinalLevelScript> finalscript;
  bool activated = false;

  void PowerUp();
};

}  // namespace sf
