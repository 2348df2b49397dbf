#include "placement/input_utils.h"

#include "platform/camera.h"
#include "platform/world.h"

namespace sf {

Vec3 InputUtils::WorldMousePosition(World& world) {
  Camera* cam = world.mainCamera();
  if (!cam) return {};
  return cam->ScreenToWorldPoint(world.input().pointerPosition());
}

}  // namespace sf
