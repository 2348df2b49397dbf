/*
 * Fades the Image on this node to or from opaque white through the world's tweens, setting the
 * starting colour at once so that it already holds during the delay.
 */
#include "presentation/full_screen_tint_script.h"

#include "platform/node.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/access_prefs.h"

namespace sf {

void FullScreenTintScript::fadeIn(float delay) {
  Image* img = GetComponent<Image>();
  if (!img) return;
  img->color = {1, 1, 1, 0};
  world().tweens().Fade(img, 1, AccessPrefs::Fade(world(), 2)).SetDelay(delay).SetEase(Ease::InSine);
}

void FullScreenTintScript::fadeOut(float delay) {
  Image* img = GetComponent<Image>();
  if (!img) return;
  img->color = {1, 1, 1, 1};
  // Held as a Ref, so a node gone before the fade ends is simply left alone.
  Ref<Node> self = node();
  world().tweens().Fade(img, 0, AccessPrefs::Fade(world(), 2)).SetDelay(delay).SetEase(Ease::OutSine).OnComplete([self] {
    if (Node* n = self.get()) n->world().Destroy(n);
  });
}

}  // namespace sf
