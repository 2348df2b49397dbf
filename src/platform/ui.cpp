#include "platform/ui.h"

#include "platform/node.h"

namespace sf {

Rect UIElement::WorldRect() const {
  const Vec3 p = node()->position();
  const Vec3 s = node()->lossyScale();
  const float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
  return {p.x - pivot.x * w, p.y - pivot.y * h, w, h};
}

void Button::OnPointerDown(const PointerEvent&) {
  if (interactable) pressed_ = true;
}

void Button::OnPointerUp(const PointerEvent&) { pressed_ = false; }

void Button::OnPointerExit(const PointerEvent&) { pressed_ = false; }

void Button::OnPointerClick(const PointerEvent&) {
  if (!interactable || !isActiveAndEnabled()) return;
  const auto handlers = onClick;
  for (const auto& h : handlers) h();
}

}  // namespace sf
