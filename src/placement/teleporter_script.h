// TeleporterScript: an object that wanders for ever along a closed path of scene points.
//
// This is its first form: it carries its path from the level file; the wandering comes with the warp zones.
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
