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

PointerHandler* EventSystem::HandlerFor(UIElement* hit, ObjectId* owner) {
  for (Node* n = hit->node(); n; n = n->parent()) {
    for (Behaviour* b : n->behaviours()) {
      if (b->destroyed() || !b->isActiveAndEnabled()) continue;
      if (auto* h = dynamic_cast<PointerHandler*>(b)) {
        *owner = b->id();
        return h;
      }
    }
  }
  return nullptr;
}

PointerHandler* EventSystem::HandlerAt(Vec2 screen, ObjectId* owner) const {
  *owner = {};
  auto hits = RaycastAll(screen);
  if (hits.empty()) return nullptr;
  return HandlerFor(hits.front(), owner);
}

PointerHandler* EventSystem::Resolve(ObjectId id) const {
  if (id.IsNone() || !ObjectTable::current) return nullptr;
  auto* b = dynamic_cast<Behaviour*>(ObjectTable::current->Get(id));
  return b ? dynamic_cast<PointerHandler*>(b) : nullptr;
}

PointerHandler* EventSystem::pressedHandler() const { return Resolve(pressed_); }

void EventSystem::Process() {
  Input& in = world_.input();
  PointerEvent ev{in.pointerPosition(), in.touchCount() > 0 ? in.touches().front().fingerId : -1,
                  in.touchCount() > 0 ? in.touches().front().pressure : 1.0f};

  ObjectId under;
  HandlerAt(ev.screenPosition, &under);
  if (!(under == hovered_)) {
    if (PointerHandler* old = Resolve(hovered_)) old->OnPointerExit(ev);
    hovered_ = under;
    if (PointerHandler* now = Resolve(hovered_)) now->OnPointerEnter(ev);
  }

  if (in.pointerDown()) {
    pressed_ = under;
    if (PointerHandler* h = Resolve(pressed_)) h->OnPointerDown(ev);
  }
  if (in.pointerUp()) {
    const ObjectId was = pressed_;
    pressed_ = {};
    if (PointerHandler* h = Resolve(was)) {
      h->OnPointerUp(ev);
      if (was == under) {
        if (PointerHandler* again = Resolve(was)) again->OnPointerClick(ev);
      }
    }
  }
}

}  // namespace sf
