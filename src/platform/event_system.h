// The event system: raycasts UI elements under a screen point and turns the pointer into down, up, enter, exit and
// click events on pointer handlers. Runs in the input phase of every frame. An event goes to every enabled handler on
// the nearest node (at or above the element hit) that has any, so a button and its event triggers all hear a press.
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
  // The first handler on the node currently held down, if any.
  PointerHandler* pressedHandler() const;
  void Process();
  // Raycasts Process has made; a frame in which neither the pointer nor any UI element moved reuses the last.
  size_t raycastCount() const { return raycasts_; }

 private:
  // The node that receives events for a screen point (none when nothing with a handler is hit).
  ObjectId HandlerNodeAt(Vec2 screen) const;
  static ObjectId HandlerNodeFor(UIElement* hit);
  // Enabled handlers on a node, in behaviour order.
  static std::vector<PointerHandler*> HandlersOn(ObjectId node);
  template <class Fn>
  static void Deliver(ObjectId node, Fn&& fn);
  // What a raycast's answer depends on besides the pointer: the world's structure, the camera and the screen, and
  // every element that can be hit, with its rectangle.
  std::vector<float> RaycastInputs() const;
  World& world_;
  ObjectId pressed_;
  ObjectId hovered_;
  bool cached_ = false;
  Vec2 cachedPointer_;
  std::vector<float> cachedInputs_;
  ObjectId cachedUnder_;
  size_t raycasts_ = 0;
};

}  // namespace sf
