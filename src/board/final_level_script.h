// FinalLevelScript: the final level's record of its row of four easter-egg stones.
#pragma once

#include <vector>

#include "board/stoney.h"
#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class FinalLevelScript : public Behaviour {
 public:
  std::vector<Ref<Stoney>> ss;
  bool allDone = false;  // all four easter eggs have been found
};

}  // namespace sf
