/*
 * Converts layers to names and back through one table indexed by the enum's value.
 */
#include "platform/render.h"

namespace sf {

namespace {
// Must keep DrawLayer's order and spelling, since both lookups rely on it.
constexpr const char* kLayerNames[] = {"Default", "Buildings", "Hooks", "Efects", "GUI", "overEverything"};
}

DrawLayer DrawLayerFromName(const std::string& name) {
  for (int i = 0; i < 6; ++i)
    if (name == kLayerNames[i]) return static_cast<DrawLayer>(i);
  return DrawLayer::Default;
}

const char* DrawLayerName(DrawLayer layer) { return kLayerNames[static_cast<int>(layer)]; }

}  // namespace sf
