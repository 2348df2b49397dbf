// TeleporterScript: a teleporter and its closed path of scene points, taken from the level file.
#pragma once

#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"

namespace sf {

class TeleporterScript : public Behaviour {
 public:
  std::vector<Vec2> path;  // scene points in world units, in order
};

}  // namespace sf
