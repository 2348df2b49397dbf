/*
 * Passes straight through to the camera, which does the conversion.
 */
#include "placement/input_utils.h"

#include "platform/camera.h"

namespace sf {

Vec3 InputUtils::WorldMousePosition(World& world) {
  return Camera::PointerWorldPosition(world);
}

}  // namespace sf
