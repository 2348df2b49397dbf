#include "presentation/full_screen_transition.h"

#include "platform/tween.h"
#include "platform/world.h"

namespace sf {

namespace {
constexpr const char* kCutoff = "_Cutoff";
constexpr const char* kFade = "_Fade";
}  // namespace

void FullScreenTransition::Awake() {
  if (TransitionMaterial) usedMaterial = *TransitionMaterial;
  SetEnabled(false);
}

void FullScreenTransition::TweenIn(float delayIn, float duration) {
  cutoffMix = 0;
  usedMaterial.SetFloat(kCutoff, 0);
  usedMaterial.SetFloat(kFade, 1);
  SetEnabled(true);
  Ref<FullScreenTransition> self = this;
  world()
      .tweens()
      .To([self] { return self ? self->cutoffMix : 0.0f; },
          [self](float v) {
            if (FullScreenTransition* t = self.get()) {
              t->cutoffMix = v;
              t->usedMaterial.SetFloat(kCutoff, v);
            }
          },
          1, duration, id())
      .SetDelay(delayIn)
      .SetEase(Ease::InOutSine);
}

void FullScreenTransition::TweenOut() {
  delay = 0.1f;
  shouldFadeOut = true;
}

void FullScreenTransition::Update() {
  if (!shouldFadeOut) return;
  shouldFadeOut = false;
  FadeOut(1);
}

void FullScreenTransition::FadeOut(float duration) {
  SetEnabled(true);
  // The fields only: the effect keeps the cover it reached.
  cutoffMix = 1;
  fadeMix = 1;
  Ref<FullScreenTransition> self = this;
  world()
      .tweens()
      .To([self] { return self ? self->fadeMix : 0.0f; },
          [self](float v) {
            if (FullScreenTransition* t = self.get()) {
              t->fadeMix = v;
              t->usedMaterial.SetFloat(kFade, v);
            }
          },
          0, duration, id())
      .SetEase(Ease::InCubic)
      .OnComplete([self] {
        if (FullScreenTransition* t = self.get()) t->SetEnabled(false);
      });
}

bool FullScreenTransition::Covering() const {
  return enabled() && TransitionMaterial && usedMaterial.GetFloat(kCutoff) > 0 && usedMaterial.GetFloat(kFade) > 0;
}

}  // namespace sf
