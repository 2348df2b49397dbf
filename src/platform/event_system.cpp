#include "platform/event_system.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/node.h"
#include "platform/world.h"

namespace sf {

std::vector<UIElement*> EventSystem::RaycastAll(Vec2 screen) const {
  std::vector<UIElement*> hits;
  Camera* cam = world_.mainCamera();
  if (!cam) return hits;
  const Vec3 p = cam->ScreenToWorldPoint(screen);
  auto all = world_.FindObjectsOfType<UIElement>();
  for (UIElement* e : all)
    if (e->raycastTarget && e->isActiveAndEnabled() && e->WorldRect().Contains(p.xy())) hits.push_back(e);
  // Topmost first: higher layer, then higher order, then later in the tree (drawn later).
  std::vector<std::pair<UIElement*, size_t>> ranked;
  for (size_t i = 0; i < hits.size(); ++i) ranked.emplace_back(hits[i], i);
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    if (a.first->layer != b.first->layer) return a.first->layer > b.first->layer;
    if (a.first->order != b.first->order) return a.first->order > b.first->order;
    return a.second > b.second;
  });
  for (size_t i = 0; i < ranked.size(); ++i) hits[i] = ranked[i].first;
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

ObjectId EventSystem::HandlerNodeFor(UIElement* hit) {
  for (Node* n = hit->node(); n; n = n->parent())
    if (!HandlersOn(n->id()).empty()) return n->id();
  return {};
}

ObjectId EventSystem::HandlerNodeAt(Vec2 screen) const {
  auto hits = RaycastAll(screen);
  if (hits.empty()) return {};
  return HandlerNodeFor(hits.front());
}

// A handler may destroy or disable its neighbours; each is looked up again just before it is called.
template <class Fn>
void EventSystem::Deliver(ObjectId node, Fn&& fn) {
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

void EventSystem::Process() {
  Input& in = world_.input();
  PointerEvent ev{in.pointerPosition(), in.touchCount() > 0 ? in.touches().front().fingerId : -1,
                  in.touchCount() > 0 ? in.touches().front().pressure : 1.0f};

  const ObjectId under = HandlerNodeAt(ev.screenPosition);
  if (!(under == hovered_)) {
    Deliver(hovered_, [&](PointerHandler& h) { h.OnPointerExit(ev); });
    hovered_ = under;
    Deliver(hovered_, [&](PointerHandler& h) { h.OnPointerEnter(ev); });
  }

  if (in.pointerDown()) {
    pressed_ = under;
    Deliver(pressed_, [&](PointerHandler& h) { h.OnPointerDown(ev); });
  }
  if (in.pointerUp()) {
    const ObjectId was = pressed_;
    pressed_ = {};
    Deliver(was, [&](PointerHandler& h) { h.OnPointerUp(ev); });
    if (was == under) Deliver(was, [&](PointerHandler& h) { h.OnPointerClick(ev); });
  }
}

}  // namespace sf
