/*
 * Fades a picture in once a figure has grown to fromScale, and hides it at once when the figure is
 * smaller, inactive or gone.
 */
#include "presentation/ending_close_up.h"

#include <algorithm>

#include "platform/node.h"
#include "platform/render.h"
#include "platform/world.h"

namespace sf {

void EndingCloseUp::LateUpdate() {
  SpriteRenderer* r = picture.get();
  if (!r) return;
  const Node* f = figure.get();
  const bool near = f && f->activeInHierarchy() && f->localScale().x >= fromScale;
  const float target = near ? 1.0f : 0.0f;
  // Testing fadeSeconds here keeps the division below valid; at 2 seconds, a 0.1 second frame adds
  // 0.05.
  if (!near || world().reducedMotion || fadeSeconds <= 0) {
    r->color.a = target;
  } else {
    r->color.a = std::min(target, r->color.a + world().deltaTime() / fadeSeconds);
  }
  r->SetEnabled(r->color.a > 0);
}

bool EndingCloseUp::Shown() const {
  const SpriteRenderer* r = picture.get();
  return r && r->enabled() && r->color.a >= 1;
}

}  // namespace sf
