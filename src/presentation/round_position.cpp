#include "presentation/round_position.h"

#include <cmath>

#include "platform/node.h"

namespace sf {

void RoundPosition::LateUpdate() {
  if (ile == 0) return;
  const Vec3 p = node()->position();
  // The world position is exact in float; rounding in double keeps 0.125 at 100 steps a half, as written.
  auto snap = [this](float v) {
    return static_cast<float>(std::nearbyint(static_cast<double>(v) * ile) / ile);
  };
  node()->SetPosition({snap(p.x), snap(p.y), p.z});
}

}  // namespace sf
