/*
 * Converts between screen pixels and world units for an orthographic view centred on the camera
 * node's position. Both conversions take their scale from PixelsPerUnit and read the device's size
 * on each call, so a new screen size counts at once.
 */
#include "platform/camera.h"

#include "platform/device.h"
#include "platform/node.h"
#include "platform/world.h"

namespace sf {

float Camera::aspect() const {
  const Device& d = world().device();
  return d.screenHeight > 0 ? static_cast<float>(d.screenWidth) / static_cast<float>(d.screenHeight) : 1.0f;
}

float Camera::PixelsPerUnit() const {
  // Size 3 on a screen 720 pixels high gives 720 / (2 * 3) = 120 pixels per unit.
  return orthographicSize > 0 ? world().device().screenHeight / (2 * orthographicSize) : 1.0f;
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
  const Device& d = world().device();
  const float ppu = PixelsPerUnit();
  const Vec3 c = node()->position();
  // At 120 pixels per unit, a pixel 240 right of the screen's middle lands 2 units right of the
  // camera.
  return {c.x + (screen.x - d.screenWidth * 0.5f) / ppu, c.y + (screen.y - d.screenHeight * 0.5f) / ppu, c.z};
}

Vec2 Camera::WorldToScreenPoint(Vec3 p) const {
  const Device& d = world().device();
  const float ppu = PixelsPerUnit();
  const Vec3 c = node()->position();
  return {(p.x - c.x) * ppu + d.screenWidth * 0.5f, (p.y - c.y) * ppu + d.screenHeight * 0.5f};
}

Vec3 Camera::PointerWorldPosition(World& world) {
  Camera* cam = world.mainCamera();
  if (!cam) return {};
  return cam->ScreenToWorldPoint(world.input().pointerPosition());
}

}  // namespace sf
