/*
 * Copies out the effects of the main camera's passes in behaviour order; without a camera, or with
 * its node inactive, the result is empty.
 */
#include "platform/screen_pass.h"

#include "platform/camera.h"
#include "platform/node.h"
#include "platform/world.h"

namespace sf {

std::vector<ImageEffect> CollectScreenPasses(const World& world) {
  std::vector<ImageEffect> out;
  const Camera* cam = world.mainCamera();
  if (!cam || !cam->node()->activeInHierarchy()) return out;
  for (const Behaviour* b : cam->node()->behaviours()) {
    // Checked before PassEffect, which expects to be asked only while enabled.
    if (b->destroyed() || !b->enabled()) continue;
    if (auto* pass = dynamic_cast<const ScreenPass*>(b))
      if (const ImageEffect* e = pass->PassEffect()) out.push_back(*e);
  }
  return out;
}

}  // namespace sf
