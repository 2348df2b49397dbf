/*
 * Turns the pointer's state into enter, exit, down, up and click calls on the handlers of one node
 * at a time. Process finds the node under the pointer through HandlerNodeAt, reusing the last
 * answer while RaycastInputs and the pointer are unchanged, and compares it with the remembered
 * hovered_ and pressed_ nodes. Nodes are remembered by id and looked up again through
 * ObjectTable::current, so one destroyed between frames is not reached through an old pointer.
 */
#include "platform/event_system.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/device.h"
#include "platform/node.h"
#include "platform/world.h"

namespace sf {

std::vector<UIElement*> EventSystem::RaycastAll(Vec2 screen) const {
  std::vector<UIElement*> hits;
  Camera* cam = world_.mainCamera();
  if (!cam) return hits;
  const Vec3 p = cam->ScreenToWorldPoint(screen);
  // The sort below breaks ties on treeOrder(), which has to be up to date by then.
  world_.UpdateTreeOrder();
  for (BehaviourKind kind : {BehaviourKind::Image, BehaviourKind::Button, BehaviourKind::Text, BehaviourKind::Slider})
    for (Behaviour* b : world_.OfKind(kind)) {
      auto* e = static_cast<UIElement*>(b);
      if (e->raycastTarget && !e->destroyed() && e->isActiveAndEnabled() && e->WorldRect().Contains(p.xy()))
        hits.push_back(e);
    }
  // Topmost first: higher layer, then higher order, then later in the tree (drawn later).
  std::sort(hits.begin(), hits.end(), [](const UIElement* a, const UIElement* b) {
    if (a->layer != b->layer) return a->layer > b->layer;
    if (a->order != b->order) return a->order > b->order;
    return a->treeOrder() > b->treeOrder();
  });
  return hits;
}

std::vector<PointerHandler*> EventSystem::HandlersOn(ObjectId id) {
  std::vector<PointerHandler*> out;
  if (id.IsNone() || !ObjectTable::current) return out;
  auto* n = dynamic_cast<Node*>(ObjectTable::current->Get(id));
  if (!n) return out;
  for (Behaviour* b : n->behaviours()) {
    if (b->destroyed() || !b->isActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<PointerHandler*>(b)) out.push_back(h);
  }
  return out;
}

// The walk starts at the hit element's own node, so a label without handlers passes the event up
// to the button that holds it. A node whose handlers are all disabled counts as having none, and
// the walk goes on.
ObjectId EventSystem::HandlerNodeFor(UIElement* hit) {
  for (Node* n = hit->node(); n; n = n->parent())
    if (!HandlersOn(n->id()).empty()) return n->id();
  return {};
}

// Only the topmost hit is asked. If neither it nor its ancestors have a handler the answer is
// none, even when a button lies beneath it.
ObjectId EventSystem::HandlerNodeAt(Vec2 screen) const {
  auto hits = RaycastAll(screen);
  if (hits.empty()) return {};
  return HandlerNodeFor(hits.front());
}

// A handler may destroy or disable its neighbours; each is looked up again just before it is called.
template <class Fn>
void EventSystem::Deliver(ObjectId node, Fn&& fn) {
  // Ids are gathered first, so a handler added during delivery does not hear this event. With no
  // current object table HandlersOn returns nothing, and the lookup in the second loop is not
  // reached.
  std::vector<ObjectId> ids;
  for (PointerHandler* h : HandlersOn(node))
    if (auto* b = dynamic_cast<Behaviour*>(h)) ids.push_back(b->id());
  for (ObjectId id : ids) {
    auto* b = dynamic_cast<Behaviour*>(ObjectTable::current->Get(id));
    if (!b || !b->isActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<PointerHandler*>(b)) fn(*h);
  }
}

PointerHandler* EventSystem::pressedHandler() const {
  auto handlers = HandlersOn(pressed_);
  return handlers.empty() ? nullptr : handlers.front();
}

std::vector<float> EventSystem::RaycastInputs() const {
  std::vector<float> inputs;
  const Camera* cam = world_.mainCamera();
  if (!cam) return inputs;
  const Vec3 c = cam->node()->position();
  const Device& d = world_.device();
  const uint64_t structure = world_.structureVersion();
  // A float holds whole numbers exactly only up to 2^24, so the version is split: 16777217 becomes
  // 1 and 1, where a single float would round it to 16777216 and miss the change.
  inputs.insert(inputs.end(), {static_cast<float>(structure & 0xffffff), static_cast<float>(structure >> 24), c.x,
                               c.y, cam->orthographicSize, static_cast<float>(d.screenWidth),
                               static_cast<float>(d.screenHeight)});
  for (BehaviourKind kind : {BehaviourKind::Image, BehaviourKind::Button, BehaviourKind::Text, BehaviourKind::Slider})
    for (Behaviour* b : world_.OfKind(kind)) {
      auto* e = static_cast<UIElement*>(b);
      if (!e->raycastTarget || !e->isActiveAndEnabled()) continue;
      const Rect r = e->WorldRect();
      inputs.insert(inputs.end(), {static_cast<float>(e->id().index), r.x, r.y, r.w, r.h,
                                   static_cast<float>(e->layer), static_cast<float>(e->order)});
    }
  return inputs;
}

void EventSystem::Process() {
  Input& in = world_.input();
  PointerEvent ev{in.pointerPosition(), in.touchCount() > 0 ? in.touches().front().fingerId : -1,
                  in.touchCount() > 0 ? in.touches().front().pressure : 1.0f};

  // The raycast is made again only when the pointer or what it could hit has moved.
  std::vector<float> inputs = RaycastInputs();
  // The inputs are compared exactly, and cached_ forces the raycast on the first call, when there
  // is no earlier answer.
  if (!cached_ || !(ev.screenPosition == cachedPointer_) || inputs != cachedInputs_) {
    cachedUnder_ = HandlerNodeAt(ev.screenPosition);
    cachedPointer_ = ev.screenPosition;
    cachedInputs_ = std::move(inputs);
    cached_ = true;
    ++raycasts_;
  }
  const ObjectId under = cachedUnder_;
  if (!(under == hovered_)) {
    Deliver(hovered_, [&](PointerHandler& h) { h.OnPointerExit(ev); });
    // Set between the two deliveries, so the exit goes to the old node and the enter to the new
    // one.
    hovered_ = under;
    Deliver(hovered_, [&](PointerHandler& h) { h.OnPointerEnter(ev); });
  }

  // Down is handled before up, so a press and release within one frame still gives down, up and
  // click.
  if (in.pointerDown()) {
    pressed_ = under;
    Deliver(pressed_, [&](PointerHandler& h) { h.OnPointerDown(ev); });
  }
  if (in.pointerUp()) {
    const ObjectId was = pressed_;
    // Cleared before the handlers run, so pressedHandler() already returns null inside OnPointerUp
    // and OnPointerClick.
    pressed_ = {};
    Deliver(was, [&](PointerHandler& h) { h.OnPointerUp(ev); });
    // A press released over another node gets its up but no click. When both ids are none they
    // match too, but Deliver then finds no handlers.
    if (was == under) Deliver(was, [&](PointerHandler& h) { h.OnPointerClick(ev); });
  }
}

}  // namespace sf
