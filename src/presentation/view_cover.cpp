#include "presentation/view_cover.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/node.h"
#include "platform/world.h"

namespace sf {

void ViewCover::Start() {
  if (const Camera* cam = world().mainCamera()) rest_ = (node()->position() - cam->node()->position()).xy();
  LateUpdate();
}

void ViewCover::LateUpdate() {
  const Camera* cam = world().mainCamera();
  if (!cam || size.x <= 0 || size.y <= 0) return;
  const float halfH = cam->orthographicSize, halfW = halfH * cam->aspect();
  // The backdrop need not be centred on the view: it must reach both edges from where it rests (a shake that moves
  // it for a moment does not rescale it).
  const float needW = 2 * (halfW + std::fabs(rest_.x)), needH = 2 * (halfH + std::fabs(rest_.y));
  const float k = std::max(1.0f, std::ceil(std::max(needW / size.x, needH / size.y) - 1e-3f));
  const Vec3 s = node()->localScale();
  if (s.x != k || s.y != k) node()->SetLocalScale({k, k, s.z});
}

}  // namespace sf
