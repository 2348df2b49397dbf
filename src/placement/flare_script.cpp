/*
 * Counts down while enabled and, each time it runs out, plays one sequence: the node slides by
 * `moveYBy`, jumps back, and then a flash rises and fades. Start chooses what flashes. A sprite
 * renderer comes first; without one, the separate `flash` image is used if set, else an image here
 * or above.
 */
#include "placement/flare_script.h"

#include "platform/node.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace sf {

void FlareScript::Start() {
  countdown_ = timeBetween;
  if (SpriteRenderer* sr = GetComponentInParent<SpriteRenderer>()) {
    spriteTarget_ = sr;
    return;
  }
  // Each image draws with its own flash amount, so no material needs copying here.
  imageTarget_ = GetComponentInParent<Image>();
  if (Image* f = flash.get()) f->color.a = 0;
}

void FlareScript::Update() {
  if (!isEnabled) return;
  countdown_ -= world().deltaTime();
  if (countdown_ < 0) {
    countdown_ = timeBetween;
    MoveFlare();
  }
}

void FlareScript::MoveFlare() {
  TweenEngine& tw = world().tweens();
  Node* n = node();
  // The rest height is read on each run, so the last slide must be over by then or the flare would
  // drift. By default it is back after 0.701 s, within the 1 s interval.
  const float y0 = n->localPosition().y;
  Sequence s = tw.Sequence();
  s.Append(tw.LocalMoveY(n, y0 + moveYBy, moveTime).SetEase(Ease::InCubic));
  s.Append(tw.LocalMoveY(n, y0, 0.001f));
  if (Image* f = flash.get(); f && !spriteTarget_) {
    s.Append(tw.Fade(f, 1, 0.06f).SetEase(Ease::OutSine));
    s.Append(tw.Fade(f, 0, 0.54f).SetEase(Ease::InSine));
  } else {
    ObjectId target;
    std::function<float()> get;
    std::function<void(float)> set;
    if (SpriteRenderer* sr = spriteTarget_.get()) {
      Ref<SpriteRenderer> r = sr;
      target = sr->id();
      get = [r] { return r ? r->flashMix : 0.0f; };
      set = [r](float v) {
        if (r) r->flashMix = v;
      };
    } else if (Image* img = imageTarget_.get()) {
      Ref<Image> r = img;
      target = img->id();
      get = [r] { return r ? r->flashMix : 0.0f; };
      set = [r](float v) {
        if (r) r->flashMix = v;
      };
    }
    // With no target found, the flare only slides.
    if (get) {
      s.Append(tw.To(get, set, 1, 0.06f, target).SetEase(Ease::OutSine));
      s.Append(tw.To(get, set, 0, 0.54f, target).SetEase(Ease::InSine));
    }
  }
  s.SetTarget(n->id());
}

}  // namespace sf
