// The event system: raycasts UI elements under a screen point and turns the pointer into down, up, enter, exit and
// click events on pointer handlers. Runs in the input phase of every frame.
#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace sf {

class World;

class EventSystem {
 public:
  explicit EventSystem(World& world) : world_(world) {}
  // Active, enabled raycast targets under the point, topmost first.
  std::vector<UIElement*> RaycastAll(Vec2 screen) const;
  bool IsPointerOverUI(Vec2 screen) const { return !RaycastAll(screen).empty(); }
  // The handler currently held down, if any.
  PointerHandler* pressedHandler() const;
  void Process();

 private:
  PointerHandler* HandlerAt(Vec2 screen, ObjectId* owner) const;
  static PointerHandler* HandlerFor(UIElement* hit, ObjectId* owner);
  PointerHandler* Resolve(ObjectId id) const;
  World& world_;
  ObjectId pressed_;
  ObjectId hovered_;
};

}  // namespace sf
