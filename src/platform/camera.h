// The orthographic camera: half-height in world units, aspect from the screen, screen to world and back.
#pragma once

#include "platform/behaviour.h"
#include "platform/math.h"

namespace sf {

class World;

class Camera : public Behaviour {
 public:
  BehaviourKind kind() const override { return BehaviourKind::Camera; }
  float orthographicSize = 3;  // half the visible height in world units
  Color background{0.08f, 0.09f, 0.12f, 1};

  float aspect() const;  // screen width / height
  // Screen pixels (bottom-left origin) to world, and back.
  Vec3 ScreenToWorldPoint(Vec2 screen) const;
  Vec2 WorldToScreenPoint(Vec3 world) const;
  // Pixels per world unit at the current screen size.
  float PixelsPerUnit() const;

  // The world point under the pointer (the mouse, or on phones the first touch) through the main camera, at the
  // camera's depth; the origin when the scene has no camera.
  static Vec3 PointerWorldPosition(World& world);
};

}  // namespace sf
