/*
 * Gives a control an invisible touch area as a child node, resized every frame so that scaling the
 * control down never takes it below a minimum world size.
 */
#include "presentation/touch_pad.h"

#include <algorithm>
#include <cmath>

#include "platform/node.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace sf {

TouchPad* TouchPad::Add(Node& control, Vec2 controlSize, int order, float minWorld) {
  Node* n = control.world().CreateNode("TouchPad", &control);
  Image* pad = n->AddComponent<Image>();
  pad->color = {1, 1, 1, 0};
  pad->raycastTarget = true;
  pad->order = order;
  pad->size = controlSize;
  TouchPad* t = n->AddComponent<TouchPad>();
  t->controlSize = controlSize;
  t->minWorld = minWorld;
  // Sizes the pad at once instead of waiting for the first frame.
  t->LateUpdate();
  return t;
}

void TouchPad::LateUpdate() {
  Image* pad = GetComponent<Image>();
  if (!pad) return;
  const Vec3 s = node()->lossyScale();
  const float sx = std::fabs(s.x), sy = std::fabs(s.y);
  if (sx <= 0 || sy <= 0) return;
  // World units become local ones by dividing by the scale: with minWorld 1 and scale 0.5, a
  // control 1.5 wide gets a pad 2 wide.
  pad->size = {std::max(controlSize.x, minWorld / sx), std::max(controlSize.y, minWorld / sy)};
}

}  // namespace sf
