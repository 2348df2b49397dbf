/*
 * Recomputes the node's x from the camera each frame, leaving y and z to others.
 */
#include "presentation/view_edge_anchor.h"

#include "platform/camera.h"
#include "platform/node.h"
#include "platform/world.h"

namespace sf {

void ViewEdgeAnchor::LateUpdate() {
  const Camera* cam = world().mainCamera();
  if (!cam) return;
  const float halfWidth = cam->orthographicSize * cam->aspect();
  const Vec3 c = cam->node()->position();
  const Vec3 p = node()->position();
  // Centre 0, half width 8 and inset 1 give -7 or 7.
  const float x = edge == Edge::Left ? c.x - halfWidth + inset : c.x + halfWidth - inset;
  node()->SetPosition({x, p.y, p.z});
}

}  // namespace sf
