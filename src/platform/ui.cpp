/*
 * Computes an element's world rectangle and turns pointer and key events into a button's held
 * state and clicks.
 */
#include "platform/ui.h"

#include "platform/node.h"

namespace sf {

Rect UIElement::WorldRect() const {
  const Vec3 p = node()->position();
  const Vec3 s = node()->lossyScale();
  // A mirrored node still gets a positive size: width 2 at scale -1.5 gives 3.
  const float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
  return {p.x - pivot.x * w, p.y - pivot.y * h, w, h};
}

void Button::OnPointerDown(const PointerEvent&) {
  if (interactable) pressed_ = true;
}

void Button::OnPointerUp(const PointerEvent&) { pressed_ = false; }

void Button::OnPointerExit(const PointerEvent&) { pressed_ = false; }

void Button::OnPointerClick(const PointerEvent&) { Click(); }

void Button::KeyPress() {
  if (interactable && isActiveAndEnabled()) pressed_ = true;
}

void Button::KeyRelease(bool click) {
  // Read before clearing: handlers already see the button up, and a press dropped meanwhile by
  // OnDisable or a pointer exit doesn't click.
  const bool was = pressed_;
  pressed_ = false;
  if (click && was) Click();
}

void Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return;
  const auto handlers = onClick;  // a handler may change the list
  for (const auto& h : handlers) h();
}

}  // namespace sf
