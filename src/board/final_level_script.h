// FinalLevelScript: the final level's record of its row of four easter-egg stones. Stone i stands for the egg of the
// i-th level in the progress store's list of levels that hold one (`easterLevels`).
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

  // Before the first frame: lights the stones whose eggs were found and tells whether all four were.
  void Start() override;
};

}  // namespace sf
