#include "presentation/full_screen_transition.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/node.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace sf {

void FullScreenTransition::Awake() {
  if (TransitionMaterial) usedMaterial = *TransitionMaterial;
  SetEnabled(false);
}

void FullScreenTransition::OnEnable() {
  if (Node* h = holder_.get()) h->SetActive(true);
}

void FullScreenTransition::OnDisable() {
  if (Node* h = holder_.get()) h->SetActive(false);
}

void FullScreenTransition::SetCutoff(float v) {
  cutoffMix = v;
  usedMaterial.cutoff = v;
}

void FullScreenTransition::SetFade(float v) {
  fadeMix = v;
  usedMaterial.fade = v;
}

Tween FullScreenTransition::TweenMix(float FullScreenTransition::*mix, void (FullScreenTransition::*write)(float),
                                     float to, float duration) {
  Ref<FullScreenTransition> self = this;
  return world().tweens().To([self, mix] { return self ? self.get()->*mix : 0.0f; },
                             [self, write](float v) {
                               if (FullScreenTransition* t = self.get()) (t->*write)(v);
                             },
                             to, duration, id());
}

void FullScreenTransition::TweenIn(float delayIn, float duration) {
  cutoffMix = 0;
  usedMaterial.cutoff = 0;
  usedMaterial.fade = 1;
  SetEnabled(true);
  TweenMix(&FullScreenTransition::cutoffMix, &FullScreenTransition::SetCutoff, 1, duration)
      .SetDelay(delayIn)
      .SetEase(Ease::InOutSine);
}

void FullScreenTransition::TweenOut() {
  delay = 0.1f;
  shouldFadeOut = true;
  // The fade-out starts at the next step, which a disabled behaviour does not get.
  SetEnabled(true);
}

void FullScreenTransition::Update() {
  if (!shouldFadeOut) return;
  shouldFadeOut = false;
  FadeOut(1);
}

void FullScreenTransition::FadeOut(float duration) {
  SetEnabled(true);
  cutoffMix = 1;
  fadeMix = 1;
  Ref<FullScreenTransition> self = this;
  TweenMix(&FullScreenTransition::fadeMix, &FullScreenTransition::SetFade, 0, duration)
      .SetEase(Ease::InCubic)
      .OnComplete([self] {
        if (FullScreenTransition* t = self.get()) t->SetEnabled(false);
      });
}

bool FullScreenTransition::Covering() const {
  return enabled() && TransitionMaterial && usedMaterial.cutoff > 0 && usedMaterial.fade > 0;
}

void FullScreenTransition::LateUpdate() {
  Camera* cam = GetComponent<Camera>();
  if (!cam) cam = world().mainCamera();
  if (!TransitionMaterial || !cam) return;
  if (!holder_) {
    Node* h = world().CreateNode("Transition", node());
    // In front of the camera, where the world-space interface sits.
    h->SetLocalPosition({0, 0, 10});
    holder_ = h;
  }
  const float halfH = cam->orthographicSize, halfW = halfH * cam->aspect();
  const int cols = static_cast<int>(std::ceil(halfW / kCell)) * 2 + 1;
  const int rows = static_cast<int>(std::ceil(halfH / kCell)) * 2 + 1;
  const size_t needed = static_cast<size_t>(cols * rows);
  while (tiles_.size() < needed) {
    Node* n = world().CreateNode("Diamond", holder_.get());
    n->SetLocalRotation({0, 0, 45});
    Image* img = n->AddComponent<Image>();
    img->layer = DrawLayer::overEverything;
    img->order = kOrder;
    // A covered view takes the presses: nothing under it can be used mid-jump.
    img->raycastTarget = true;
    tiles_.emplace_back(img);
  }
  // A diamond whose half-diagonal is one cell covers its square of the grid.
  const float side = kCell * std::sqrt(2.0f);
  const float reach = std::sqrt(halfW * halfW + halfH * halfH);
  const TransitionEffect& m = usedMaterial;
  for (size_t i = 0; i < tiles_.size(); ++i) {
    Image* img = tiles_[i].get();
    if (!img) continue;
    Node* n = img->node();
    if (i >= needed) {
      n->SetActive(false);
      continue;
    }
    const int cx = static_cast<int>(i) % cols - cols / 2, cy = static_cast<int>(i) / cols - rows / 2;
    const Vec2 at{cx * kCell, cy * kCell};
    // The middle fills first; the corners as the cutoff reaches 1.
    const float d = std::min(1.0f, at.Length() / reach);
    const float grow = std::clamp((m.cutoff - 0.6f * d) / 0.4f, 0.0f, 1.0f);
    n->SetActive(grow > 0 && m.fade > 0);
    n->SetLocalPosition({at.x, at.y, 0});
    img->sprite = m.sprite;
    img->size = {side * grow, side * grow};
    img->color = {m.color.r, m.color.g, m.color.b, m.color.a * m.fade};
  }
}

}  // namespace sf
