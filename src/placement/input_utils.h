// The pointer's position in the world: the mouse, or on phones the first touch, through the main camera.
#pragma once

#include "platform/math.h"

namespace sf {

class World;

struct InputUtils {
  // The world point under the pointer, at the camera's depth; the origin when the scene has no camera.
  static Vec3 WorldMousePosition(World& world);
};

}  // namespace sf
