/*
 * Runs a countdown that drives the opacity of two images, its own and the tint's, and ends by
 * destroying the behaviour. Start must record both opacities before the fade, because they cap it;
 * the setters only swap the sprite, so they neither restart nor extend the countdown.
 */
#include "presentation/splash_script.h"

#include <algorithm>

#include "platform/debug.h"
#include "platform/node.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace sf {

Image* SplashScript::OwnImage() const { return GetComponent<Image>(); }

Image* SplashScript::TintImage() const {
  Node* n = tint.get();
  return n ? n->GetComponent<Image>() : nullptr;
}

void SplashScript::Start() {
  if (Image* own = OwnImage()) ownStartAlpha_ = own->color.a;
  if (Image* t = TintImage()) tintStartAlpha_ = t->color.a;
}

void SplashScript::Update() {
  lifeTime -= world().deltaTime();
  if (lifeTime < 1) {
    // The seconds left serve directly as the opacity, so a tint that starts at 0.4 holds until 0.4
    // s remain.
    const float a = std::max(0.0f, lifeTime);
    if (Image* own = OwnImage()) own->color.a = std::min(ownStartAlpha_, a);
    if (Image* t = TintImage()) t->color.a = std::min(tintStartAlpha_, a);
  }
  if (lifeTime <= 0) world().Destroy(this);
}

void SplashScript::setSplash(int index) {
  if (index < 0 || index >= static_cast<int>(splashes.size())) {
    Debug::LogWarning("setSplash: no splash " + std::to_string(index) + " of " + std::to_string(splashes.size()));
    return;
  }
  if (Image* own = OwnImage()) own->sprite = splashes[static_cast<size_t>(index)];
}

void SplashScript::setEndSplash() {
  if (Image* own = OwnImage()) own->sprite = endGameSplash;
}

}  // namespace sf
