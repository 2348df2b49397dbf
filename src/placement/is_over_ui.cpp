/*
 * Counts the event system's raycast hits at a screen point, once a canvas with a raycaster has
 * been found under the main camera.
 */
#include "placement/is_over_ui.h"

#include "platform/debug.h"
#include "platform/event_system.h"
#include "platform/node.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/tags.h"

namespace sf {

void IsOverUI::Init() {
  // A canvas once found is kept; until then each count searches again.
  if (raycaster_) return;
  if (Node* cam = world().FindWithTag(tag::kMainCamera)) {
    for (Canvas* c : cam->GetComponentsInChildren<Canvas>())
      if (c->raycaster) {
        raycaster_ = c;
        return;
      }
  }
  Debug::LogWarning("Missing raycaster!");
}

int IsOverUI::getOverCount(Vec2 screenPoint) {
  Init();
  if (!raycaster_) {
    Debug::LogWarning("Missing raycaster!");
    return 0;
  }
  return static_cast<int>(world().events().RaycastAll(screenPoint).size());
}

}  // namespace sf
