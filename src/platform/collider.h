// 2D colliders that answer point queries: boxes and polygons in their node's space.
#pragma once

#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"

namespace sf {

class World;

class Collider2D : public Behaviour {
 public:
  // True when the world point lies inside the collider.
  virtual bool OverlapPoint(Vec2 world) const = 0;
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};
  Vec2 offset;
  bool OverlapPoint(Vec2 world) const override;
};

class PolygonCollider2D : public Collider2D {
 public:
  std::vector<Vec2> points;  // in the node's local space
  bool OverlapPoint(Vec2 world) const override;
};

namespace Physics2D {
// Every active, enabled collider containing the point, in tree order.
std::vector<Collider2D*> OverlapPointAll(World& world, Vec2 point);
Collider2D* OverlapPoint(World& world, Vec2 point);
}  // namespace Physics2D

}  // namespace sf
