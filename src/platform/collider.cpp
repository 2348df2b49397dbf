/*
 * Answers which colliders contain a world point: each shape moves the point into its node's space
 * and tests it there, and Physics2D filters the world's colliders through that test.
 */
#include "platform/collider.h"

#include "platform/node.h"
#include "platform/world.h"

namespace sf {

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
  // The node's own z puts the 2D point in the node's plane before the transform.
  const Vec3 local = node()->InverseTransformPoint({world.x, world.y, node()->position().z});
  return local.x >= offset.x - size.x / 2 && local.x <= offset.x + size.x / 2 && local.y >= offset.y - size.y / 2 &&
         local.y <= offset.y + size.y / 2;
}

bool PolygonCollider2D::OverlapPoint(Vec2 world) const {
  // This also keeps points.size() - 1 below from wrapping on an empty list.
  if (points.size() < 3) return false;
  const Vec3 l = node()->InverseTransformPoint({world.x, world.y, node()->position().z});
  // Even-odd rule.
  bool inside = false;
  for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const Vec2 a = points[i], b = points[j];
    // Counts edges crossed to the right of the point. The first test rules out level edges, so the
    // division never sees b.y equal to a.y. In a square from (0,0) to (2,2), point (1,1) crosses
    // only the edge at x = 2, so it is inside.
    if ((a.y > l.y) != (b.y > l.y) && l.x < (b.x - a.x) * (l.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

namespace Physics2D {

std::vector<Collider2D*> OverlapPointAll(World& world, Vec2 point) {
  std::vector<Collider2D*> out;
  for (Collider2D* c : world.FindObjectsOfType<Collider2D>())
    if (c->isActiveAndEnabled() && c->OverlapPoint(point)) out.push_back(c);
  return out;
}

Collider2D* OverlapPoint(World& world, Vec2 point) {
  auto all = OverlapPointAll(world, point);
  return all.empty() ? nullptr : all.front();
}

}  // namespace Physics2D

}  // namespace sf
