// UpdateLoadPercentSlider: the title's load bar, following the loader's progress.
#pragma once

#include "platform/behaviour.h"

namespace sf {

class ChangeSceneAsync;
class World;

class UpdateLoadPercentSlider : public Behaviour {
 public:
  // Before the first frame: listens to the scene's loader.
  void Start() override;
};

// The scene's loader, or null after logging that it is missing.
ChangeSceneAsync* FindLoader(World& world);

}  // namespace sf
