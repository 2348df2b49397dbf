// UpdateLoadPercentText: the title's "LOADED 45%" label, following the loader's progress.
#pragma once

#include <string>

#include "platform/behaviour.h"

namespace sf {

class UpdateLoadPercentText : public Behaviour {
 public:
  // Before the first frame: listens to the scene's loader.
  void Start() override;
  // "LOADED {0}%" with the progress in whole percent, cut towards zero.
  static std::string TextFor(float progress);
};

}  // namespace sf
